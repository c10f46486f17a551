#pragma once

#include <player/app/EffectParameters.h>

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace picbook::player {

class Player;

// "Transform Effect Parameter ": a row per effect of the profile (caption,
// weight slider, percent, description, "Detail Setting ... "), the seconds
// per photo, the screen-saver and music boxes. Slider changes are written at
// once; OK writes the rest. The rows and every rule come from
// EffectParameters; this window only shows them.
class dlgParameter : public QDialog {
    Q_OBJECT
public:
    explicit dlgParameter(Player &player, QWidget *parent = nullptr);

    void setScreenSaverBoxVisible(bool visible);

    // For tests: the row widgets.
    [[nodiscard]] QSlider *slider(int i) const { return m_sliders.at(std::size_t(i)); }
    [[nodiscard]] QLabel *percentLabel(int i) const { return m_percents.at(std::size_t(i)); }
    [[nodiscard]] int rowCount() const { return int(m_sliders.size()); }
    [[nodiscard]] QLineEdit *secondsBox() const { return m_txtStaticSecond; }
    [[nodiscard]] QCheckBox *screenSaverBox() const { return m_chkScreenSave; }
    [[nodiscard]] QCheckBox *musicBox() const { return m_chkMusic; }

    // OK: the music switch, the screen saver's album and the seconds.
    void accept() override;

private:
    void sliderMoved(int i);
    void openDetail(int i);

    Player &m_player;
    std::vector<QSlider *> m_sliders;
    std::vector<QLabel *> m_percents;
    QLineEdit *m_txtStaticSecond = nullptr;
    QCheckBox *m_chkScreenSave = nullptr;
    QCheckBox *m_chkMusic = nullptr;
    bool m_building = false;
};

} // namespace picbook::player
