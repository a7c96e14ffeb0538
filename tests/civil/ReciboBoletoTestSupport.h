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

#include "Janelas.h"
#include "db/Database.h"

namespace recibotest {

using testsupport::mostraAtiva;
using testsupport::quandoModal;
using testsupport::valorSql;
using testsupport::teclas;

template <class T = QLineEdit> T* achar(QWidget* janela, const QString& nome) { return testsupport::filho<T>(janela, nome); }

// Types into a box as the user does (focus, select all, type) and leaves it for `neutra`.
inline void digita(QWidget* janela, const QString& nome, const QString& texto, const QString& neutra)
{
    auto* c = achar(janela, nome);
    testsupport::digita(c, texto, testsupport::Saida::Fica);
    achar(janela, neutra)->setFocus(Qt::TabFocusReason);
}

} // namespace recibotest
