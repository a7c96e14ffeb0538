#pragma once
// What the window tests of this folder share: the screen they run on and the program folder they start from.

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "ui/AppState.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QFile>
#include <QSize>
#include <QSqlQuery>
#include <QString>
#include <functional>

namespace telateste {

using testsupport::Laptop;

using testsupport::pastaComSkin;

// A program as it starts: a fresh data folder, data errors shown in message boxes, no window open, the modules'
// menu items registered.
inline void novoPrograma()
{
    testsupport::freshDatabase();
    quintara::installDatasetErrorReporter();
    quintara::AppState::instance().reset();
    quintara::registerModules();
}

// A fresh program with one case ('Z-1', Ana against Beto) to type entries into. False when the case could not be
// written.
inline bool programaComUmCaso()
{
    novoPrograma();
    QSqlQuery q(quintara::Database::connection());
    return q.exec("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('Z-1', 'Ana', 'Beto')");
}

// Lets the deferred work and deletions run.
inline void processa()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// How a test reaches a window: the window it opened, or nullptr.
using AbreJanela = std::function<QWidget*(quintara::TFormMenu&)>;

// The window opened last in the main window's area.
inline QWidget* ultimaJanela(quintara::TFormMenu& m)
{
    const auto subs = m.mdiArea()->subWindowList();
    return subs.isEmpty() ? nullptr : subs.last()->widget();
}

// A calculation window, opened as the registers open it.
template <class T> AbreJanela abreCalculo()
{
    return [](quintara::TFormMenu&) {
        return quintara::abreJanelaFilha(quintara::JanelaFlag::Calculo, [](QWidget* p) -> QWidget* { return new T(p); },
                                         0, 195);
    };
}

// A modal window shown without its own event loop, so that the test types into it.
template <class T> AbreJanela abreDialogo(std::function<T*()> cria)
{
    return [cria](quintara::TFormMenu&) -> QWidget* {
        T* w = cria();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    };
}

// A register opened through the main window's menu on a laptop's screen, with one case ('R-1') in its case table and
// the page `pagina` shown; `registro` is nullptr when the register did not open. Closing it closes its windows.
struct TelaRegistro {
    quintara::TFormMenu menu{pastaComSkin()};
    QWidget* registro = nullptr;

    TelaRegistro(const char* tabelaCaso, const char* item, int pagina)
    {
        QSqlQuery q(quintara::Database::connection());
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (Identificacao) VALUES ('R-1')").arg(QString::fromLatin1(tabelaCaso))))
            << tabelaCaso;
        menu.resize(Laptop);
        menu.show();
        menu.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
        processa();
        menu.formActivate();
        menu.executaItem(QString::fromUtf8(item));
        processa();
        if (menu.mdiArea()->subWindowList().isEmpty())
            return;
        registro = menu.mdiArea()->subWindowList().first()->widget();
        registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(pagina);
        processa();
    }
    ~TelaRegistro()
    {
        for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
            s->close();
        processa();
    }
    QLineEdit* caixa(const char* nome) const { return registro->findChild<QLineEdit*>(nome); }
    QToolButton* botao(const char* nome) const { return registro->findChild<QToolButton*>(nome); }
    // Clicks a toolbar button of the register, which must be enabled, with the mouse.
    void clica(const char* nome) const
    {
        QToolButton* b = botao(nome);
        ASSERT_NE(b, nullptr) << nome;
        ASSERT_TRUE(b->isEnabled()) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
        processa();
    }
    // The user clicks into the box.
    void entra(QLineEdit* c) const
    {
        QTest::mouseClick(c, Qt::LeftButton);
        processa();
        ASSERT_EQ(QApplication::focusWidget(), c) << c->objectName().toStdString();
    }
    // Clicks into the box, replaces its text key by key (nothing: Backspace) and, with `tab`, leaves it by Tab.
    void digita(QLineEdit* c, const QString& texto, bool tab) const
    {
        entra(c);
        c->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(c, Qt::Key_Backspace);
        else
            QTest::keyClicks(c, texto);
        if (tab) {
            QTest::keyClick(c, Qt::Key_Tab);
            processa();
        }
    }
};

} // namespace telateste
