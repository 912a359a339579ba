#pragma once

#include <QString>

// The message shown for a failure of the store: its own text, or a general one when it gave
// none.
inline QString StoreErrorText(const QString &storeMessage)
{
    return storeMessage.trimmed().isEmpty() ? QStringLiteral("알 수 없는 저장소 오류")
                                            : storeMessage;
}

// What a business operation returns: success, or the exact message the window shows.
struct OpResult
{
    bool ok = true;
    QString message;

    static OpResult success() { return {}; }
    static OpResult failure(const QString &message) { return OpResult{false, message}; }
    // a failure of the store: its own message, or a general one when it gave none
    static OpResult storeFailure(const QString &storeMessage)
    {
        return failure(StoreErrorText(storeMessage));
    }
    explicit operator bool() const { return ok; }
};
