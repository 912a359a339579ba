#include "UnknownFieldGuard.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace UnknownFieldGuard {

namespace {

QtMessageHandler s_next = nullptr;
// a handler further down that hands the message back up (QtTest's, once its run has ended,
// passes messages to the handler it replaced) must not go round in a circle
thread_local bool t_passing = false;

bool isUnknownField(QtMsgType type, const QString &message)
{
    static const QRegularExpression warning(QStringLiteral("^TTable \\S+: no field "));
    return type == QtWarningMsg && warning.match(message).hasMatch();
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_passing || !s_next) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    } else {
        t_passing = true;
        s_next(type, context, message);
        t_passing = false;
    }
    if (!isUnknownField(type, message))
        return;
    const QByteArray why = "a field the schema does not know was used: " + message.toUtf8();
    if (!QTest::currentTestFunction()) {
        std::fprintf(stderr, "%s\n", why.constData());
        std::abort();
    }
    QTest::qFail(why.constData(), context.file ? context.file : __FILE__,
                 context.file ? context.line : __LINE__);
}

} // namespace

void install()
{
    const QtMessageHandler previous = qInstallMessageHandler(handle);
    if (previous != handle)
        s_next = previous;
}

} // namespace UnknownFieldGuard
