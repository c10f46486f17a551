#pragma once

#include <player/app/player_export.h>

#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::player {

// The logic of the effect parameter dialogs (dlgParameter, dlgDetail), which
// build their rows from the profile: the Effect section's rows and each
// effect's ItemNumbers/Item_<k>. The windows only show what this reads and
// hand back what the user changed. User-interface thread only.

// Rows a dialog builds at most: a profile that declares more (EffectNumber or
// ItemNumbers of 100000) gets this many and a note saying so.
inline constexpr int kMaxParameterRows = 64;
// Digits a number box takes: StopTime + 3 and every effect value still fit a
// 32-bit whole number.
inline constexpr int kMaxParameterDigits = 9;

// The weight rule of the sliders: with all positions summed (a sum of 0 puts
// slider `changed` back to 1), each row's percent is position x 100 / sum,
// rounded halves to even.
struct PLAYER_EXPORT WeightResult {
    std::vector<int> positions;
    std::vector<int> percents;
};
[[nodiscard]] PLAYER_EXPORT WeightResult applyWeightRule(std::vector<int> positions, int changed);

struct PLAYER_EXPORT EffectRow {
    QString caption;     // Caption_<n>
    QString percentText; // Percent_<n> followed by "%"
    QString description; // Description_<n>
    int slideValue = 0;  // SlideValue_<n> as a whole number
    bool hasDetail = false;
};

struct PLAYER_EXPORT EffectRows {
    std::vector<EffectRow> rows;
    // The number of rows the profile declares (EffectNumber); more than
    // rows.size() when capped.
    long long declared = 0;
    [[nodiscard]] QString capNote() const;
};

// The rows of dlgParameter (EffectNumber, default "5"; Caption_, Percent_,
// Description_, HasDetail_ for rows 2 and up, SlideValue_).
[[nodiscard]] PLAYER_EXPORT EffectRows readEffectRows(snapkit::clsFileAndRegProcess &component);

// Writes every row's Percent_<n> and the changed row's SlideValue_<n> in one
// replace of the profile.
PLAYER_EXPORT bool writeWeights(snapkit::clsFileAndRegProcess &component,
                                const WeightResult &weights, int changed);

// Whether two album paths name the same file: canonical paths compared
// exactly (letter case counts on Linux); a path that does not exist compares
// by its cleaned absolute form. Blank paths match nothing.
[[nodiscard]] PLAYER_EXPORT bool sameAlbumFile(const QString &a, const QString &b);

// What the parameter dialog's OK changes besides the music switch.
struct PLAYER_EXPORT ParameterChoice {
    // nullopt: the screen-saver box is hidden ("/C"), the value stays.
    std::optional<bool> screenSaver;
    QString stopTime; // the seconds box, trimmed; empty keeps StopTime
};
// ScreenSavePbkFile := albumFile when chosen; cleared when unchosen and it
// names albumFile; StopTime := the seconds when given.
PLAYER_EXPORT void applyParameters(snapkit::clsFileAndRegProcess &component,
                                   const QString &albumFile, const ParameterChoice &choice);
// Whether the screen-saver box starts checked: ScreenSavePbkFile names albumFile.
[[nodiscard]] PLAYER_EXPORT bool isScreenSaverAlbum(snapkit::clsFileAndRegProcess &component,
                                                    const QString &albumFile);

struct PLAYER_EXPORT DetailItem {
    QString key;   // Item_<k>: the caption and the key of the value
    QString value; // the value stored under key ("" when missing)
    // The effect's own default for this key, when the effect reads it.
    std::optional<long long> effectDefault;
};

struct PLAYER_EXPORT DetailRows {
    QString section; // Effect_<n>: the effect's section
    QString caption; // "Effect Detail(" Caption_<n> ")"
    std::vector<DetailItem> items;
    long long declared = 0; // ItemNumbers
    [[nodiscard]] QString capNote() const;
};

// The rows of dlgDetail for effect row n (1-based).
[[nodiscard]] PLAYER_EXPORT DetailRows readDetailRows(snapkit::clsFileAndRegProcess &component,
                                                      int n);
// Writes every item's value under its key in one replace of the profile.
PLAYER_EXPORT bool writeDetailRows(snapkit::clsFileAndRegProcess &component,
                                   const DetailRows &rows);

} // namespace picbook::player
