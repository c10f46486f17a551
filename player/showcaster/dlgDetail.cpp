/*
 * Builds the detail dialog for one effect from what readDetailRows returns. Each item gets a pale
 * caption and a digits-only box, and the boxes go into m_values in the same order as m_rows.items.
 * On OK, accept copies each box's text back by index and writeDetailRows stores them all, so
 * nothing is written before OK.
 */
#include "dlgDetail.h"

#include "ParameterStyle.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace picbook::player {

dlgDetail::dlgDetail(snapkit::clsFileAndRegProcess &component, int lngEffectNum, QWidget *parent)
    : QDialog(parent), m_component(component), m_rows(readDetailRows(component, lngEffectNum)) {
    setObjectName(QStringLiteral("dlgDetail"));
    setWindowTitle(m_rows.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    int line = 0;
    for (const DetailItem &item : m_rows.items) {
        grid->addWidget(paleLabel(item.key, kPaleBlue, rows), line, 0);
        QLineEdit *box = digitsBox(rows, false);
        box->setText(item.value);
        // When the effect has its own default, it shows as grey placeholder text, so an empty box
        // still shows that number.
        if (item.effectDefault)
            box->setPlaceholderText(QString::number(*item.effectDefault));
        // m_values.size() is read before the push, so the names follow item order: txtValue0 for
        // the first item, txtValue1 for the second.
        box->setObjectName(QStringLiteral("txtValue%1").arg(m_values.size()));
        grid->addWidget(box, line, 1);
        m_values.push_back(box);
        auto *separator = new QFrame(rows);
        separator->setFrameShape(QFrame::HLine);
        grid->addWidget(separator, line + 1, 0, 1, 2);
        line += 2;
    }
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area asks for the whole list's height but no more than 420 pixels; a longer list
    // scrolls.
    scroll->setMinimumHeight(std::min(rows->sizeHint().height(), 420));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    if (const QString note = m_rows.capNote(); !note.isEmpty())
        layout->addWidget(new QLabel(note, this));
    QLabel *lblNote =
        paleLabel(QStringLiteral("Note: These parameter setting will change photo transform "
                                 "quality, you can change them to adapt your computer picture 2D "
                                 "process speed."),
                  kPaleGreen, this);
    lblNote->setFrameShape(QFrame::Box);
    layout->addWidget(lblNote);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(520);
    // Only the height is fixed, at the layout's preferred height; the width can grow from 520.
    setFixedHeight(sizeHint().height());
}

void dlgDetail::accept() {
    // Box i belongs to item i because both vectors were filled in the same loop of the
    // constructor.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_rows.items[i].value = m_values[i]->text();
    writeDetailRows(m_component, m_rows);
    QDialog::accept();
}

} // namespace picbook::player
