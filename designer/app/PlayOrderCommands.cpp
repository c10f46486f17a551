/*
 * Builds the input box's prompt for Move Photo To and turns its answer into a destination index.
 */
#include "PlayOrderCommands.h"

namespace picbook::designer::playorder {

QString movePrompt(int count) {
    return QStringLiteral("Please input the destination order number: (The number is current seen "
                          "order number, these selected photo will be placed before the photo "
                          "which be represented by the order number), scope number is 0 to ") +
           QString::number(count);
}

std::optional<int> moveTarget(const QString &answer, int count) {
    bool ok = false;
    // For example, with count 5, " 3 " gives 3, while "abc", "-1" and "6" give nullopt.
    const qlonglong value = answer.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > count)
        return std::nullopt;
    return int(value);
}

} // namespace picbook::designer::playorder
