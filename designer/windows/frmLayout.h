#pragma once

#include <designer/app/LayoutModel.h>

#include "ConfirmedCloseDialog.h"
#include <array>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

// The model of the background area with the picture view in it.
class LayoutWorkArea : public QWidget {
    Q_OBJECT
public:
    LayoutWorkArea(const LayoutModel &model, QSize pixels, QWidget *parent);
    [[nodiscard]] QRect viewPixels() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const LayoutModel &m_model;
};

// "Layout": the album's picture view set with four sliders, one per edge.
// The album changes only on OK, with one update of the setting row.
class frmLayout : public ConfirmedCloseDialog {
    Q_OBJECT
public:
    frmLayout(Dialogs &dialogs, db::Connection &cn, double twipsPerPixel = 15.0,
              QWidget *parent = nullptr);

    [[nodiscard]] const LayoutModel &model() const { return m_model; }
    [[nodiscard]] bool loaded() const { return m_loadError.isEmpty(); }
    [[nodiscard]] const QString &loadError() const { return m_loadError; }

    LayoutWorkArea *picWorkarea = nullptr;
    QWidget *picView = nullptr;
    std::array<QSlider *, 4> sldAdjust{};
    QLabel *lblTooltip = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QTimer *Timer1 = nullptr;

    // What Timer1 does: lblTooltip shows the focused control's tooltip.
    void refreshTooltipLabel();
    void okClicked();

protected:
    bool confirmCancel() override { return LayoutModel::confirmCancel(m_dialogs); }
    bool confirmCloseBox() override { return LayoutModel::confirmClose(m_dialogs); }

private:
    void sliderChanged(int k, int value);

    Dialogs &m_dialogs;
    db::Connection &m_cn;
    LayoutModel m_model;
    QString m_loadError;
};

} // namespace picbook::designer
