#pragma once

#include <QDialog>

class QLabel;

// "프로그램 정보": the seller's contact details and what the computer is.
class TFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget *parent = nullptr);
    QString infoText() const; // everything shown, for tests

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QList<QLabel *> m_labels;
};
