#pragma once

#include <QWidget>

namespace picbook::player {

// The splash window of a plain start and of a designer launch with password:
// a small topmost window on dark purple with the program's name, which closes
// itself after 3 seconds.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 3000;

    explicit frmSplash(QWidget *owner = nullptr);
};

} // namespace picbook::player
