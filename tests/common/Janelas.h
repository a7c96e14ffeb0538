#pragma once
// What the window tests share: finding a widget by its object name, typing and clicking as the user does, what a user
// must see of a window (rows of a grid, whole captions, a laptop's screen), and the program folder the main window
// starts from.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QRect>
#include <QSize>
#include <QTableView>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <QWidget>

namespace testsupport {

// What a 1366x768 laptop leaves to a maximised window: the screen less a task bar and the window's title.
inline const QSize Laptop(1366, 768 - 40 - 30);

// How many rows a grid has room for at once, at its default row height.
inline int linhasAVista(const QTableView* grade)
{
    return grade->viewport()->height() / grade->verticalHeader()->defaultSectionSize();
}

// The child widget of `janela` with this object name; a test failure (and nullptr) when there is none.
template <class T = QWidget> T* filho(const QObject* janela, const QString& nome)
{
    T* c = janela->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}

// Whether a label or button shows its whole text on one line.
inline bool textoInteiro(const QWidget* w, const QString& texto)
{
    const QRect r = w->contentsRect();
    return w->fontMetrics().horizontalAdvance(texto) <= r.width() && w->fontMetrics().height() <= r.height();
}

// Whether `w` lies wholly inside `janela` (nothing of it cut by the window's edge).
inline bool dentroDe(const QWidget* w, const QWidget* janela)
{
    return janela->rect().contains(QRect(w->mapTo(janela, QPoint(0, 0)), w->size()));
}

// Keys pressed one by one as a keyboard sends them: a character of the ASCII range with its own key code, an accented
// letter with the key of its capital and its text.
inline void teclas(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
}

// The keypad's decimal key, which a keyboard sends as "." or "," by its layout: a number box takes it as the comma.
inline void teclaDecimalDoTecladoNumerico(QWidget* w) { QTest::keyClick(w, Qt::Key_Period, Qt::KeypadModifier); }

// The open window of type T, or nullptr: found among the program's widgets, as the user finds it on the screen
// (there is one of each calculation window and register at most). A window closed and waiting for its deletion is
// deleted first, so it is not counted.
template <class T> T* janelaAberta()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::allWidgets())
        if (auto* j = qobject_cast<T*>(w))
            return j;
    return nullptr;
}

// Shows a window and makes it the active one, as the window the user works in.
inline void mostraAtiva(QWidget* janela)
{
    janela->show();
    QApplication::setActiveWindow(janela);
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
}

// The widget takes the focus as when the user tabs or clicks into it.
inline void foca(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

// Whether `digita` leaves the box afterwards: a box checks and converts what was typed when it loses the focus.
enum class Saida { Fica, Sai };

// Types into a box as the user does: the box takes the focus, its text is selected and the keys replace it (an empty
// text is a Backspace); with Saida::Sai the box then gets the focus-out a Tab gives it.
inline void digita(QLineEdit* caixa, const QString& texto, Saida saida = Saida::Sai)
{
    // Keys sent to a disabled or hidden box go nowhere: such a step would test nothing.
    EXPECT_TRUE(caixa->isEnabled()) << caixa->objectName().toStdString();
    EXPECT_TRUE(caixa->isVisible()) << caixa->objectName().toStdString();
    foca(caixa);
    caixa->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(caixa, Qt::Key_Backspace);
    else
        teclas(caixa, texto);
    if (saida == Saida::Sai) {
        QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(caixa, &sai);
    }
}

// Types into a box and stays in it: what the box shows before its focus-out check has run.
inline void digitaSemSair(QLineEdit* caixa, const QString& texto) { digita(caixa, texto, Saida::Fica); }

// Types into the box of `janela` with this object name and stays in it, as a user who goes on to click a button.
inline void digitaEm(QWidget* janela, const QString& nome, const QString& texto)
{
    if (auto* caixa = filho<QLineEdit>(janela, nome))
        digita(caixa, texto, Saida::Fica);
}

// Clicks the button of `janela` with this object name, which must be enabled, and lets its work run.
template <class B = QToolButton> void clica(QWidget* janela, const QString& nome)
{
    B* b = filho<B>(janela, nome);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << nome.toStdString();
    b->click();
    QApplication::processEvents();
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

// Writes the skin file the main window needs beside the program into `pasta`; false when it cannot be written.
inline bool escreveSkin(const QString& pasta)
{
    QFile skin(pasta + QStringLiteral("/macos.SKN"));
    return skin.open(QIODevice::WriteOnly) && skin.write("x") == 1;
}

// A new program folder with the skin file.
inline QString pastaComSkin()
{
    const QString pasta = newFolder(QStringLiteral("programa"));
    EXPECT_TRUE(escreveSkin(pasta)) << pasta.toStdString();
    return pasta;
}

} // namespace testsupport
