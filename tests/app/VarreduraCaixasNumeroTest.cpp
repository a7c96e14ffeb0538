#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "beneficio/TFormAtualizaCJF.h"
#include "beneficio/TFormGeraParcelas.h"
#include "civil/JanelaParcelasFixas.h"
#include "civil/TFormImpBoleto.h"
#include "civil/TFormImpRecibo.h"
#include "civil/TFormPensao.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "core/Texto.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "financiamento/TFormAtualizaFin.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "frame/TFormPreferencia.h"
#include "indices/CaixaDataTabela.h"
#include "indices/TFormIndiceCJF.h"
#include "indices/TFormIndicePoupanca.h"
#include "poupanca/TFormAtualizaPoup.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "db/Database.h"

#include <QSqlQuery>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <iostream>

using namespace quintara;
using namespace telateste;

// Every number box of every window the program opens, found by the number rule it carries (so a new box is swept
// without being listed here), typed key by key with the same strings, and left with Tab.

namespace {

// A typed text and what it means: its value, or none when it is no number at all.
struct Texto {
    const char* texto;
    std::optional<double> valor;
};
const Texto kTextos[] = {
    {"10.50", {}},       {"0.5", {}},           {"0.500", {}},
    {"12a", {}},         {"-5", -5.0},          {"", {}},
    {"-", {}},           {"1,234567", 1.234567}, {"1.234,56", 1234.56},
    {"12345678901234", 12345678901234.0},
};

// A window as the user reaches it. `abre` returns it.
struct Janela {
    QString nome;
    std::function<QWidget*(TFormMenu&)> abre;
};


// The windows of the main menu's items (every item that opens a window inside the main window) and the windows
// those open: the calculations, the generators of entries, and the modal windows of the menu.
QList<Janela> janelas(TFormMenu& menu)
{
    QList<Janela> out;
    for (QToolButton* b : menu.findChildren<QToolButton*>()) {
        const QString texto = b->text();
        if (MenuRegistry::child(texto))
            out << Janela{texto, [texto](TFormMenu& m) {
                              m.executaItem(texto);
                              processa();
                              return ultimaJanela(m);
                          }};
    }
    out << Janela{"CalculoPrevidenciario", abreCalculo<TFormAtualizaCJF>()}
        << Janela{"CalculoFGTS", abreCalculo<TFormAtualizaFGTS>()}
        << Janela{"CalculoPoupanca", abreCalculo<TFormAtualizaPoup>()}
        << Janela{"CalculoFinanciamento", abreCalculo<TFormAtualizaFin>()}
        << Janela{"CalculoCondominio", [](TFormMenu&) { return AbreAtualizaCONDO(); }}
        << Janela{"IndiceCJF", [](TFormMenu&) { return TFormIndiceCJF::abre(); }}
        << Janela{"IndicePoupanca", [](TFormMenu&) { return TFormIndicePoupanca::abre(); }}
        << Janela{"GeraParcelasFixas",
                  abreDialogo<JanelaParcelasFixas>([] { return new JanelaParcelasFixas(QStringLiteral("Z-1"), {}); })}
        << Janela{"Pensao", abreDialogo<TFormPensao>([] { return new TFormPensao(QStringLiteral("Z-1"), {}); })}
        << Janela{"GeraParcelasCJF",
                  abreDialogo<TFormGeraParcelas>([] { return new TFormGeraParcelas(QStringLiteral("Z-1"), {}); })}
        << Janela{"Preferencias", abreDialogo<TFormPreferencia>([] { return new TFormPreferencia; })}
        << Janela{"Recibos", abreDialogo<TFormImpRecibo>([] { return new TFormImpRecibo; })}
        << Janela{"Boleto", abreDialogo<TFormImpBoleto>([] { return new TFormImpBoleto; })};
    return out;
}

void limpaEDigita(QLineEdit* caixa, const QString& texto)
{
    QTest::mouseClick(caixa, Qt::LeftButton);
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caixa, Qt::Key_Backspace);
    QTest::keyClicks(caixa, texto);
}

bool igual(std::optional<long double> a, double b)
{
    return a && std::fabs(double(*a) - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Types every string into the box; the faults found are added to `faltas`. False when the box could not be swept:
// the window refused even a plain 7 for a reason of its own row.
bool varre(const QString& janela, QLineEdit* caixa, ScriptedDialogs& dialogs, QStringList& faltas)
{
    const QString nome = NomeDaCaixa(caixa);
    const QString onde = janela + "." + caixa->objectName() + " (" + nome + ")";
    const RegraNumero regra = RegraDaCaixa(caixa);
    // Messages name the box by a label that says what it holds, not by a sign beside it ("%", "% ou").
    static const QRegularExpression palavra(QStringLiteral("\\p{L}{3,}"));
    if (!palavra.match(nome).hasMatch())
        faltas << onde + ": a caixa não tem um nome que diga o que ela guarda";
    for (const Texto& t : kTextos) {
        const QString texto = QString::fromUtf8(t.texto);
        auto falta = [&](const QString& o) { faltas << QStringLiteral("%1 \"%2\": %3").arg(onde, texto, o); };
        // A value of its own before: 7.
        dialogs.log.clear();
        limpaEDigita(caixa, QStringLiteral("7"));
        QTest::keyClick(caixa, Qt::Key_Tab);
        processa();
        if (!dialogs.messages().isEmpty()) {
            // The window's own rule for the row (a required field, a case to type first), not the box's: the box
            // is not swept in this state.
            const QString m = dialogs.messages().join(" | ");
            if (!m.contains(nome, Qt::CaseInsensitive))
                return false;
            falta("recusa 7: " + m);
            continue;
        }
        const QString antes = caixa->text();
        dialogs.log.clear();
        limpaEDigita(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
        processa();
        const QStringList msgs = dialogs.messages();
        if (!msgs.isEmpty() && std::all_of(msgs.begin(), msgs.end(), [](const QString& m) {
                return m.contains(QStringLiteral("não foi aceita"));
            })) {
            // Keys refused as they were typed (a box of digits only, a full box), each told: the box holds the
            // rest of what was typed, or its previous value when nothing was left.
            QString resto;
            for (QChar c : texto)
                if (!msgs.join(' ').contains(QStringLiteral("a tecla \"%1\" não foi aceita").arg(c)))
                    resto += c;
            resto.truncate(caixa->maxLength());
            for (const QString& m : msgs)
                if (!m.contains(nome, Qt::CaseInsensitive))
                    falta("mensagem sem o nome da caixa: " + m);
            const auto lido = LeNumeroDigitado(resto);
            if (!(lido ? igual(LeNumeroDigitado(caixa->text()), double(*lido)) : caixa->text() == antes))
                falta(QStringLiteral("teclas recusadas; mostra \"%1\" em vez de \"%2\"").arg(caixa->text(), resto));
            continue;
        }
        if (!msgs.isEmpty()) {
            for (const QString& m : msgs)
                if (!m.contains(nome, Qt::CaseInsensitive))
                    falta("mensagem sem o nome da caixa: " + m);
            const bool removido = texto.isEmpty() && CaixaPermiteVazio(caixa) && caixa->text().isEmpty() &&
                                  msgs.join(' ').contains(QStringLiteral("removido"));
            if (!removido && caixa->text() != antes && !igual(LeNumeroDigitado(caixa->text()), double(LeNumeroDigitado(antes).value_or(-1))))
                falta(QStringLiteral("recusado, mas mostra \"%1\" em vez de \"%2\"").arg(caixa->text(), antes));
            if (t.valor && (*t.valor >= 0 || regra.aceitaNegativo) && LeNumeroDaCaixa(texto, regra))
                falta("recusado, mas a regra da caixa o aceita: " + msgs.join(" | "));
            continue;
        }
        // Taken without a word: the box shows what was meant.
        if (!t.valor)
            falta(QStringLiteral("aceito sem mensagem; mostra \"%1\"").arg(caixa->text()));
        else if (*t.valor < 0 && !regra.aceitaNegativo)
            falta(QStringLiteral("sinal aceito numa caixa sem sinal; mostra \"%1\"").arg(caixa->text()));
        else if (!igual(LeNumeroDigitado(caixa->text()), *t.valor))
            falta(QStringLiteral("mostra \"%1\"").arg(caixa->text()));
    }
    return true;
}

// What a new row asks for before its values, typed key by key as the user would: the day of an index's value (only
// month and year where its table is monthly).
void digitaOQueALinhaPede(QWidget* janela)
{
    auto* data = janela->findChild<QLineEdit*>(QStringLiteral("DBEditData"));
    if (!data || !data->isVisible() || !data->isEnabled() || data->isReadOnly())
        return;
    // "Novo" leaves the focus in the empty date box, its cursor on the first place to type.
    if (!data->hasFocus())
        return;
    auto* mensal = qobject_cast<CaixaDataTabela*>(data);
    QTest::keyClicks(data, mensal && mensal->mensal() ? QStringLiteral("032021") : QStringLiteral("15032021"));
    processa();
}

// The number boxes the user can type into now, not yet swept.
QList<QLineEdit*> caixasAbertas(QWidget* janela, QSet<QLineEdit*>& vistas)
{
    QList<QLineEdit*> out;
    for (QLineEdit* c : janela->findChildren<QLineEdit*>())
        if (EhCaixaNumero(c) && c->isVisible() && c->isEnabled() && !c->isReadOnly() && !vistas.contains(c)) {
            vistas.insert(c);
            out << c;
        }
    return out;
}

void clica(QWidget* janela, const char* botao)
{
    auto* b = janela->findChild<QToolButton*>(botao);
    if (b && b->isVisible() && b->isEnabled()) {
        b->click();
        processa();
    }
}

// A fresh program with the case 'Z-1' in every register's table of cases and a table of the Federal-Justice
// indices, so that a register's entries and an index's values can be typed. False when the program could not be
// started.
bool programaComCasoEmCadaRegistro()
{
    if (!programaComUmCaso())
        return false;
    QSqlQuery q(Database::connection());
    QStringList tabelas;
    if (!q.exec("SELECT name FROM sqlite_master WHERE type = 'table'"))
        return false;
    while (q.next())
        tabelas << q.value(0).toString();
    for (const QString& t : tabelas) {
        QStringList colunas;
        QSqlQuery c(Database::connection());
        if (c.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t)))
            while (c.next())
                colunas << c.value(1).toString();
        // A table of cases: its key and both parties; the others (entries, indices) are left alone.
        // The registers whose cases name no parties (leasing, FGTS, ...) keep them in a PROCESSO table.
        // A register that has its case already (the civil one) is left as it is.
        if (colunas.contains("Identificacao") &&
            ((colunas.contains("Requerente") && colunas.contains("Requerido")) || t.startsWith("PROCESSO")) &&
            testsupport::contaSql(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE Identificacao = 'Z-1'").arg(t)) == 0) {
            const bool ok = testsupport::executaSql(
                colunas.contains("Requerente")
                    ? QStringLiteral("INSERT INTO \"%1\" (Identificacao, Requerente, Requerido) VALUES ('Z-1', 'Ana', 'Beto')")
                          .arg(t)
                    : QStringLiteral("INSERT INTO \"%1\" (Identificacao) VALUES ('Z-1')").arg(t));
            if (!ok)
                return false;
        }
    }
    return testsupport::executaSql("INSERT INTO TABELACJF (Codigo, Nome, Tipo) VALUES (1, 'CONDENATORIAS', 'P')");
}

TEST(VarreduraCaixasNumero, TodaCaixaDeNumeroGuardaOQueFoiDigitadoOuRecusaComMensagem)
{
    ScriptedDialogsGuard dialogs;
    ASSERT_TRUE(programaComUmCaso());
    QList<Janela> lista;
    {
        TFormMenu menu(pastaComSkin());
        lista = janelas(menu);
    }
    QStringList faltas;
    int total = 0;
    int totalFora = 0;
    for (const Janela& j : lista) {
        SCOPED_TRACE(j.nome.toStdString());
        ASSERT_TRUE(programaComCasoEmCadaRegistro());
        TFormMenu menu(pastaComSkin());
        menu.resize(Laptop);
        menu.show();
        processa();
        menu.formActivate();
        QWidget* janela = j.abre(menu);
        processa();
        ASSERT_TRUE(janela) << j.nome.toStdString();
        QApplication::setActiveWindow(janela->window());
        processa();
        QSet<QLineEdit*> vistas;
        int caixas = 0;
        int fora = 0;   // boxes the window's row rules kept from being swept
        auto varrePagina = [&] {
            // A data-aware box is typed into a new row, as the user would; then the boxes open without one.
            clica(janela, "BotaoNovo");
            digitaOQueALinhaPede(janela);
            for (QLineEdit* c : caixasAbertas(janela, vistas))
                ++(varre(j.nome, c, *dialogs, faltas) ? caixas : fora);
            clica(janela, "BotaoCancelar");
            for (QLineEdit* c : caixasAbertas(janela, vistas))
                ++(varre(j.nome, c, *dialogs, faltas) ? caixas : fora);
        };
        varrePagina();
        for (QTabWidget* abas : janela->findChildren<QTabWidget*>())
            for (int i = 0; i < abas->count(); ++i) {
                if (!abas->isVisible())
                    continue;
                abas->setCurrentIndex(i);
                processa();
                varrePagina();
            }
        std::cout << "[ varredura ] " << j.nome.toStdString() << ": " << caixas << " caixas de número";
        if (fora)
            std::cout << " (" << fora << " não varridas: a janela pede antes os dados da linha)";
        std::cout << "\n";
        totalFora += fora;
        total += caixas;
        dialogs->log.clear();
        dialogs->answers.clear();
        for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
            s->close();
        if (janela && janela->isWindow())
            janela->close();
        processa();
    }
    std::cout << "[ varredura ] " << lista.size() << " janelas, " << total << " caixas de número varridas, " << totalFora
              << " não varridas\n";
    EXPECT_TRUE(faltas.isEmpty()) << faltas.size() << " faltas:\n" << faltas.join('\n').toStdString();
    // The sweep reached the boxes (103 today) and gave up on none: a window that stops opening or a box the sweep
    // can no longer type into shows here.
    EXPECT_GE(total, 103);
    EXPECT_LE(totalFora, 0);
}

// Boxes of digits only (the bank slip's codes, the CEP): a key that is not a digit, or one beyond the box's width,
// is refused with a message naming the box; the other keys stay.
struct Algarismos {
    const char* janela;
    const char* caixa;
    const char* digitado;
    const char* fica;       // what the box shows after the keys
    const char* mensagem;   // the first message
};
void PrintTo(const Algarismos& a, std::ostream* os) { *os << a.caixa << " \"" << a.digitado << "\""; }

class CaixasDeAlgarismos : public ::testing::TestWithParam<Algarismos> {};

TEST_P(CaixasDeAlgarismos, TeclaRecusadaEDitaComONomeDaCaixa)
{
    const Algarismos& a = GetParam();
    ScriptedDialogsGuard dialogs;
    ASSERT_TRUE(programaComUmCaso());
    QWidget* janela = QString::fromLatin1(a.janela) == QLatin1String("Boleto") ? static_cast<QWidget*>(new TFormImpBoleto)
                                                                              : new TFormPreferencia;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    QApplication::setActiveWindow(janela);
    processa();
    auto* caixa = janela->findChild<QLineEdit*>(QString::fromLatin1(a.caixa));
    ASSERT_TRUE(caixa);
    QTest::mouseClick(caixa, Qt::LeftButton);
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caixa, Qt::Key_Backspace);
    dialogs->log.clear();
    QTest::keyClicks(caixa, QString::fromUtf8(a.digitado));
    EXPECT_EQ(caixa->text(), QString::fromUtf8(a.fica));
    const QStringList msgs = dialogs->messages();
    ASSERT_FALSE(msgs.isEmpty());
    EXPECT_EQ(msgs[0], QString::fromUtf8(a.mensagem));
    janela->close();
    processa();
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, CaixasDeAlgarismos,
    ::testing::Values(
        Algarismos{"Boleto", "DBEditCodigo", "2a3", "23",
                   "O campo \"Cód Banco\" aceita só algarismos: a tecla \"a\" não foi aceita !!"},
        Algarismos{"Boleto", "DBEditNossoNumero", "12.34", "1234",
                   "O campo \"Nosso Numero\" aceita só algarismos: a tecla \".\" não foi aceita !!"},
        Algarismos{"Boleto", "DBEditDigito", "12", "1",
                   "O campo \"Dígito\" aceita no máximo 1 caracteres: a tecla não foi aceita !!"},
        Algarismos{"Preferencias", "EditUsuarioCEP", "01310-10x", "01310-10",
                   "O campo \"CEP\" aceita só algarismos: a tecla \"x\" não foi aceita !!"},
        Algarismos{"Preferencias", "EditUsuarioCEP", "01310-1000", "01310-100",
                   "O campo \"CEP\" aceita no máximo 9 caracteres: a tecla não foi aceita !!"}),
    [](const ::testing::TestParamInfo<Algarismos>& i) { return "caso" + std::to_string(i.index); });

// What reaches a digits-only box without a key press, the context menu's paste or a drop, is refused as a typed
// key is: the box keeps its text and the message names the box.
TEST(CaixasDeAlgarismosColadas, MenuEArrasteRecusadosComONomeDaCaixa)
{
    ScriptedDialogsGuard dialogs;
    ASSERT_TRUE(programaComUmCaso());
    auto* janela = new TFormPreferencia;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    QApplication::setActiveWindow(janela);
    processa();
    auto* cep = janela->findChild<QLineEdit*>(QStringLiteral("EditUsuarioCEP"));
    ASSERT_TRUE(cep);
    QTest::mouseClick(cep, Qt::LeftButton);
    QTest::keyClick(cep, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cep, Qt::Key_Backspace);
    QTest::keyClicks(cep, QStringLiteral("0131"));
    dialogs->log.clear();

    // The context menu's "Colar" calls the box's paste().
    QGuiApplication::clipboard()->setText(QStringLiteral("0-10x"));
    cep->paste();
    processa();
    EXPECT_EQ(cep->text(), QStringLiteral("0131"));
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(dialogs->messages()[0],
              QString::fromUtf8("O campo \"CEP\" aceita só algarismos: o texto colado \"0-10x\" não foi aceito !!"));

    dialogs->log.clear();
    QMimeData arrastado;
    arrastado.setText(QStringLiteral("a1"));
    const QPointF fim(cep->width() - 2, cep->height() / 2.0);
    QDragEnterEvent entra(fim.toPoint(), Qt::CopyAction, &arrastado, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cep, &entra);
    QDropEvent solta(fim, Qt::CopyAction, &arrastado, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cep, &solta);
    processa();
    EXPECT_EQ(cep->text(), QStringLiteral("0131"));
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(dialogs->messages()[0],
              QString::fromUtf8("O campo \"CEP\" aceita só algarismos: o texto colado \"a1\" não foi aceito !!"));

    // Digits pasted beyond the width are cut by the box: told as a key beyond it is.
    dialogs->log.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("0-1000000"));
    cep->paste();
    processa();
    EXPECT_EQ(cep->text().size(), 9);
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(dialogs->messages()[0],
              QString::fromUtf8("O campo \"CEP\" aceita no máximo 9 caracteres: a tecla não foi aceita !!"));
    janela->close();
    processa();
}

} // namespace
