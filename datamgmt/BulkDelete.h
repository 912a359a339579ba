#pragma once

#include "base/OpResult.h"

#include <QString>

class TDm;

// The five bulk commands of the data menu: four take a period and delete or zero the rows of
// one table in it, the fifth zeroes every member's sales total. Each touches only its own
// table: member totals are deliberately left as they are. Each runs as one transaction.
namespace BulkDelete {

enum class Command { Visits, Registrations, Tickets, Sales, CustomerSales };

bool takesPeriod(Command c);
// the question asked before the command runs (the period's texts in it)
QString confirmation(Command c, const QString &startDate, const QString &endDate);
// a period with an empty bound is refused: the message, or empty when the period is usable
QString periodProblem(const QString &startDate, const QString &endDate);

// Runs the command's statement on QrTotal with the period's texts bound, then refreshes the
// command's table object so that open lists show the result.
OpResult run(TDm &dm, Command c, const QString &startDate = {}, const QString &endDate = {});

} // namespace BulkDelete
