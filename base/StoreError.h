#pragma once

#include <QString>

// The message shown for a failure of the store. SQLite speaks English ("database or disk is
// full"); the desk reads a Korean sentence that says what went wrong and whether the stored
// data are safe, with the store's own text below it as the detail. A text that is already
// Korean is passed on as it is, so wording twice changes nothing; an empty text gets a
// general sentence.
QString StoreErrorText(const QString &storeMessage);

// The same for a data file that could not be opened or prepared at start: the sentence also
// says that the file was left as it was.
QString StartErrorText(const QString &file, const QString &storeMessage);
