/*
 * Keeps the four edge percentages the layout window edits. It reads them from and writes them to
 * the album's setting row as X, Y, W, H, and asks the exit questions. Every change goes through
 * setValue(), which keeps the edges in order, so load() gets the same clamping.
 */
#include "LayoutModel.h"

#include <albumstore/Connection.h>
#include <platform/Dialogs.h>
#include <slide/AlbumValues.h>

#include <algorithm>
#include <cmath>

namespace picbook::designer {

namespace {

// Indexed by Edge: left, right, top, bottom.
const QString kLabels[4] = {
    QStringLiteral("Left percent value: "), QStringLiteral("Right percent value: "),
    QStringLiteral("Top percent value: "), QStringLiteral("Bottom percent value: ")};

// A stored percentage as a slider value: rounded halves to even and held to
// what a slider takes, so that no absurd number reaches the arithmetic.
int wholePercent(double value) {
    if (!std::isfinite(value))
        return 0;
    // Example: 12.5 gives 12 and 13.5 gives 14. NaN or infinity gives 0.
    return static_cast<int>(std::nearbyint(std::clamp(value, -1000.0, 1000.0)));
}

} // namespace

int LayoutModel::setValue(int edge, int value) {
    // at() rejects an edge outside 0..3 by throwing std::out_of_range.
    int &v = m_values.at(size_t(edge));
    v = std::clamp(value, 0, 100);
    switch (edge) {
    case Left:
    case Right:
        // Example: with left 30 and right 70, setting right to 20 gives 30, so the view shrinks to
        // nothing instead of turning inside out.
        if (m_values[Right] < m_values[Left])
            v = m_values[edge == Left ? Right : Left];
        break;
    default:
        if (m_values[Bottom] < m_values[Top])
            v = m_values[edge == Top ? Bottom : Top];
        break;
    }
    return v;
}

QString LayoutModel::toolTip(int edge) const {
    return kLabels[edge] + QString::number(value(edge)) + QLatin1Char('%');
}

QRectF LayoutModel::viewRectTwips() const {
    // Example: edges 10, 60, 20, 70 give a view at (800, 1200) of 4000 x 3000 twips.
    return {kWorkWidth * m_values[Left] / 100.0, kWorkHeight * m_values[Top] / 100.0,
            kWorkWidth * (m_values[Right] - m_values[Left]) / 100.0,
            kWorkHeight * (m_values[Bottom] - m_values[Top]) / 100.0};
}

bool LayoutModel::load(db::Connection &album, QString *error) {
    auto row = album.prepare(QStringLiteral("select X_percent, Y_percent, W_percent, H_percent, "
                                            "backgroundcolor from setting limit 1"),
                             error);
    if (!row)
        return false;
    const auto step = row->step(error);
    if (step == db::Statement::StepResult::Error)
        return false;
    // With no setting row, the current values and colour stay.
    if (step == db::Statement::StepResult::Done)
        return true;
    // A missing percentage counts as 0, as the player reads it.
    double p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = slide::numberOf(row->value(i)).value_or(0.0);
    m_backColor = slide::colorOf(row->value(4)).value_or(0);
    setValue(Left, wholePercent(p[0]));
    // Left is set before right, so right is checked against the new left. X 90 with W 30 gives
    // left 90 and right 100. X 50 with W -20 pulls right back to 50.
    setValue(Right, wholePercent(p[0] + p[2]));
    setValue(Top, wholePercent(p[1]));
    setValue(Bottom, wholePercent(p[1] + p[3]));
    return true;
}

bool LayoutModel::save(db::Connection &album, QString *error) const {
    const QVariantList values{m_values[Left], m_values[Top], m_values[Right] - m_values[Left],
                              m_values[Bottom] - m_values[Top]};
    qint64 rows = 0;
    // The update has no condition, so every setting row gets the same values. rows receives the
    // number changed.
    if (!album.execute(QStringLiteral("update setting set X_percent=?, Y_percent=?, "
                                      "W_percent=?, H_percent=?"),
                       values, error, &rows))
        return false;
    // An album without its setting row would lose the layout silently.
    if (rows == 0)
        return album.execute(QStringLiteral("insert into setting (X_percent, Y_percent, "
                                            "W_percent, H_percent) values (?, ?, ?, ?)"),
                             values, error);
    return true;
}

bool LayoutModel::confirmCancel(Dialogs &dialogs) {
    // Yes is the default button, and any other answer means stay.
    return dialogs.message({QStringLiteral("Are you sure to Exit?"), QString(), MsgButtons::YesNo,
                            MsgIcon::Information, MsgResult::Yes}) == MsgResult::Yes;
}

bool LayoutModel::confirmClose(Dialogs &dialogs) {
    return dialogs.message({QStringLiteral("Are you sure to exit?"), QString(), MsgButtons::YesNo,
                            MsgIcon::Information, MsgResult::Yes}) == MsgResult::Yes;
}

} // namespace picbook::designer
