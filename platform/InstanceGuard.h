#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One copy of the program per user session. The first copy holds a lock file in the
// session's runtime folder (XDG_RUNTIME_DIR, private to the user), so a copy of another
// user, or a copy that died, never keeps anybody out: the lock of a process that no longer
// runs is stale and taken over. The first copy also listens on a local socket beside the
// lock; a second copy that is refused asks it through that socket to bring its window to
// the front, and then tells the user that the program runs already.
class InstanceGuard : public QObject
{
    Q_OBJECT
public:
    // `folder`: where the lock and the socket live; the session's runtime folder when empty
    explicit InstanceGuard(const QString &name = QStringLiteral("Fitmora+"),
                           const QString &folder = QString(), QObject *parent = nullptr);
    ~InstanceGuard() override;

    bool acquired() const { return m_acquired; }
    QString lockFile() const { return m_lockPath; }

    // First copy: starts answering second copies (needs the application object).
    bool listen();
    // Second copy: asks the running copy to come to the front; true when it answered.
    bool askRunningToShow(int timeoutMs = 2000) const;

    inline static const QString MsgRunning =
        QStringLiteral("프로그램이 이미 실행 중입니다.\r\r실행 중인 창을 앞으로 가져왔습니다.");

signals:
    // a second copy was started: the running copy's window should come to the front
    void showRequested();

private:
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_acquired = false;
};
