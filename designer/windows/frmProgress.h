#pragma once

#include <designer/app/ProgressMeter.h>

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace picbook {
class Clock;
}

namespace picbook::designer {

// The small progress window of long work (an import): the task's text, a
// bar, the per cent and the remaining time. It stays above other windows,
// lets pending events run at every step, and closes itself half a second
// after the work reached its end. With a cancel handler it offers Cancel,
// which only asks the work to stop; the work decides when.
class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(const Clock &clock, QWidget *parent = nullptr);

    // The task's text ("Import Picture, Please Wait ... ..." at first).
    void setName(const QString &text);
    // Sets the value in per cent (0 starts the clock) and lets events run.
    void setValue(double percent);
    [[nodiscard]] double value() const { return m_meter.value(); }
    // Shows Cancel, which calls handler.
    void setCancelHandler(std::function<void()> handler);

    QLabel *lblName = nullptr;
    QLabel *lblValuePercent = nullptr;
    QLabel *lblTime = nullptr;
    QProgressBar *pgb = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    ProgressMeter m_meter;
    std::function<void()> m_cancel;
    bool m_closing = false;
};

} // namespace picbook::designer
