#pragma once
// What the tests of the index windows share: a fresh data folder, the real window shown and active with its tables
// open, a scripted dialogs service, and the window's controls and toolbar buttons by name.

#include "Janelas.h"
#include "TestSupport.h"

#include "db/Dataset.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

template <class Janela>
class JanelaIndiceTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        quintara::installDatasetErrorReporter();
        quintara::AppState::instance().reset();
    }
    void TearDown() override
    {
        if (w) {
            // Nothing left in edit, so closing asks nothing.
            for (quintara::Dataset* ds : {w->tableTabela(), w->tableIndice(), w->tableMoeda()})
                if (ds && ds->isEditing())
                    ds->cancel();
            delete w.data();
        }
    }

    // The window, shown, active and activated as the program does it, with its tables open.
    void abre()
    {
        w = new Janela;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->formActivate();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->tabelasAbertas());
    }

    template <class T = QWidget> T* ctl(const char* nome) { return testsupport::filho<T>(w, nome); }
    QToolButton* botao(const char* nome) { return w->toolbar()->button(QString::fromLatin1(nome)); }
    // Clicks a toolbar button, which must be enabled.
    void clica(const char* nome)
    {
        QToolButton* b = botao(nome);
        ASSERT_NE(b, nullptr) << nome;
        ASSERT_TRUE(b->isEnabled()) << nome;
        b->click();
        QCoreApplication::processEvents();
    }
    void pagina(int p)
    {
        w->paginas()->setCurrentIndex(p);
        QCoreApplication::processEvents();
    }
    void enter()
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QWidget* foco() { return QApplication::focusWidget(); }

    quintara::ScriptedDialogsGuard dialogs;
    QPointer<Janela> w;
};
