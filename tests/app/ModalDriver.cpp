/*
 * A zero-interval timer looks for a new modal widget whenever an event loop turns, including the
 * loop of the exec() that blocks the caller, and hands what it finds to the waiting action.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

void WhenNextModalOpens(std::function<void(QWidget&)> act)
{
    // A modal already open at this point is remembered, so it is not taken for the next one.
    QWidget* const before = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, before, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before)
            return;
        poll->stop();
        // Deletion is deferred because the running lambda, and the `act` it holds, belong to this
        // timer's connection.
        poll->deleteLater();
        act(*modal);
    });
    poll->start(0);
}

AnsweredMessage AnswerMessageBox(QWidget& modal)
{
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (!box) {
        // Any other modal is closed too, so its exec() returns, and the answer stays blank.
        modal.close();
        return {};
    }
    AnsweredMessage message{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                            box->parentWidget()};
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->close();
    return message;
}
