#pragma once

#include <QString>

// How a sale or payment was paid ("PayGubun" of Registry, Inout and the sale rows).
namespace PayKind {
inline const QString Cash = QStringLiteral("현금");
inline const QString Card = QStringLiteral("신용카드");
inline const QString Points = QStringLiteral("적립금");
} // namespace PayKind
