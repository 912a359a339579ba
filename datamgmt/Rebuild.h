#pragma once

#include "base/OpResult.h"

#include <QStringList>

#include <functional>

class TDm;

// The data rebuild: the database rewritten without the space of deleted rows (VACUUM) and the
// indexes of every table of the data module rebuilt (REINDEX), table by table in a fixed
// order. It needs the database alone: while another desk has it open nothing is done.
namespace Rebuild {

// the table objects of the data module, in the order the rebuild takes them
QStringList tableOrder();

// Closes the data module, rebuilds on a connection that holds the database alone, and opens
// the data module again. `progress(done, total)` after each table; `keepAlive` now and then
// while a statement runs. A failure stops at the table it happened in.
OpResult run(TDm &dm, const std::function<void(int done, int total)> &progress,
             const std::function<void()> &keepAlive = {});

QString doneMessage();

} // namespace Rebuild
