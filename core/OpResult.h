#pragma once

#include <QString>

// What a business operation returns: success, or the exact message the window shows.
struct OpResult
{
    bool ok = true;
    QString message;

    static OpResult success() { return {}; }
    static OpResult failure(const QString &message) { return OpResult{false, message}; }
    explicit operator bool() const { return ok; }
};
