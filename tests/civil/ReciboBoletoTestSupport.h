#pragma once
// Helpers of the receipt and bank-slip window tests.

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "db/Database.h"

namespace recibotest {

inline QVariant sql(const QString& consulta)
{
    QSqlQuery q(quintara::Database::connection());
    if (!q.exec(consulta) || !q.next())
        return {};
    return q.value(0);
}

// Types text key by key; letters beyond ASCII are sent with their own key codes.
inline void teclas(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
}

template <class T = QLineEdit>
T* achar(QWidget* janela, const QString& nome)
{
    T* x = janela->findChild<T*>(nome);
    EXPECT_NE(x, nullptr) << nome.toStdString();
    return x;
}

// Types into a box as the user does (focus, select all, type) and leaves it for `neutra`.
inline void digita(QWidget* janela, const QString& nome, const QString& texto, const QString& neutra)
{
    auto* c = achar(janela, nome);
    c->setFocus(Qt::TabFocusReason);
    c->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(c, Qt::Key_Backspace);
    else
        teclas(c, texto);
    achar(janela, neutra)->setFocus(Qt::TabFocusReason);
}

// Runs `acao` on the modal window of type T once it is up (the caller then starts the modal loop).
template <class T>
void quandoModal(std::function<void(T*)> acao, int tentativas = 200)
{
    QTimer::singleShot(0, [acao, tentativas] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            acao(w);
            return;
        }
        if (tentativas > 0)
            quandoModal<T>(acao, tentativas - 1);
    });
}

} // namespace recibotest
