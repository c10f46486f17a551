#include "PlayOrder.h"

#include <albumstore/Connection.h>
#include <platform/Dialogs.h>

namespace picbook {

bool AppendToPlayOrder(int id, int position, db::Connection &connection, Dialogs *dialogs,
                       QString *error) {
    if (id < 0)
        return true;
    QString failure;
    auto fail = [&] {
        if (error)
            *error = failure;
        if (dialogs)
            dialogs->inform(failure);
        return false;
    };
    if (position == -1) {
        const auto last = connection.scalar(
            QStringLiteral("Select max(pic_Sequance) from pic_Sequance"), {}, &failure);
        if (!last)
            return fail();
        position = last->isNull() ? 0 : last->toInt() + 1;
    }
    // Only numbers reach this statement.
    if (!connection.execute(
            QStringLiteral("insert into pic_sequance(pic_ID, pic_Sequance) values(") +
                QString::number(id) + QLatin1Char(',') + QString::number(position) +
                QStringLiteral(") "),
            {}, &failure))
        return fail();
    return true;
}

} // namespace picbook
