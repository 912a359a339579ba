#pragma once

#include <QString>

#include <optional>

// Staff passwords are kept as salted slow hashes (Argon2id). An empty password stays an
// empty text, so an account saved without a password logs in with an empty box.
namespace Password {

// The hash to store; an empty password gives an empty text. Nothing (std::nullopt) when
// hashing failed (no memory for Argon2id): the caller must not store anything then, since an
// empty text would mean "no password".
std::optional<QString> hash(const QString &password);
inline const QString HashFailed = QStringLiteral(
    "암호를 안전하게 저장하지 못했습니다(메모리 부족).\r\r아무것도 바뀌지 않았습니다. "
    "다른 프로그램을 닫은 후 다시 하세요.");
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
