#pragma once

#include <QString>

// Staff passwords are kept as salted slow hashes (Argon2id). An empty password stays an
// empty text, so an account saved without a password logs in with an empty box.
namespace Password {

QString hash(const QString &password);
// true when `password` matches what is stored: an Argon2id hash, an empty text (empty
// password only), or a scrambled text left by an older version
bool verify(const QString &password, const QString &stored);
// stored texts that should be replaced by a hash after a successful login
bool needsRehash(const QString &stored);

} // namespace Password

// The old reversible scramble, kept only to recognise passwords stored by older versions:
// each CP949 byte is XORed with the high byte of a running 16-bit key, written as two
// uppercase hexadecimal digits.
QString ScramblePassword(const QString &password);
