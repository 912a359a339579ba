#pragma once

#include "base/StoreError.h"

#include <QString>

// What a business operation returns: success, or the exact message the window shows.
struct OpResult
{
    bool ok = true;
    QString message;

    static OpResult success() { return {}; }
    static OpResult failure(const QString &message) { return OpResult{false, message}; }
    // a failure of the store, worded for the desk (StoreErrorText)
    static OpResult storeFailure(const QString &storeMessage)
    {
        return failure(StoreErrorText(storeMessage));
    }
    explicit operator bool() const { return ok; }
};
