/*
 * Shows the notifier's messages in QMessageBox dialogs. information() and message() run a box on
 * the stack with exec() and return only when it is closed; notice() shows a heap box without
 * blocking.
 */
#include "Notifier.h"

#include <QCoreApplication>
#include <QMessageBox>

void MessageBoxNotifier::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void MessageBoxNotifier::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void MessageBoxNotifier::notice(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    // The box deletes itself on close, because notice() returns long before the box goes away.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->show();
}
