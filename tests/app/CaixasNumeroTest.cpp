#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "beneficio/TFormAtualizaCJF.h"
#include "beneficio/TFormGeraParcelas.h"
#include "civil/JanelaParcelasFixas.h"
#include "civil/TFormPensao.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "financiamento/TFormAtualizaFin.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "frame/TFormPreferencia.h"
#include "poupanca/TFormAtualizaPoup.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

using namespace quintara;
using namespace telateste;

namespace {

// The rule a number box is meant to follow: whether it takes a sign, the decimals and integer digits its field keeps,
// and whether its emptiness is a value of its own (an optional parameter).
struct Regra {
    bool sinal;
    int decimais;   // -1: as typed
    int inteiros;
    bool vazio;
};

const Regra Quantia{true, 2, 13, true};          // an amount parameter of a calculation window
const Regra QuantiaSemSinal{false, 2, 13, true};
const Regra Taxa{true, 4, 6, true};              // a rate "##0.00##" in a six-character box of the original
const Regra TaxaSemSinal{false, 4, 6, true};
const Regra Percentual{true, 2, 6, true};        // a fine or fee "##0.00"
const Regra PercentualSemSinal{false, 2, 6, true};

// One box of one window. `abre` opens the window (through the menu or as its module opens it) and returns it.
struct Caixa {
    const char* janela;
    const char* nome;
    Regra regra;
    std::function<QWidget*(TFormMenu&)> abre;
};
void PrintTo(const Caixa& c, std::ostream* os) { *os << c.janela << "." << c.nome; }

// What a typed text means: its value, or none when no box takes it; the decimals and integer digits it needs.
struct Digitado {
    const char* texto;   // '#' is the keypad's decimal key
    std::optional<double> valor;
    int decimais = 0;
    int inteiros = 0;
};
const Digitado kDigitados[] = {
    {"10.50", {}},
    {"0.5", {}},
    {"1.5", {}},
    {"0.500", {}},
    {"-0.125", {}},
    {"00.123", {}},
    {"1.234,56", 1234.56, 2, 4},
    {"1234,56", 1234.56, 2, 4},
    {"12#5", 12.5, 1, 2},
    {"-5", -5.0, 0, 1},
    {"-250,00", -250.0, 0, 3},
    {"12a", {}},
    {"abc", {}},
    {"1,2,3", {}},
    {"12-3", {}},
    {"", {}},
    {"-", {}},
    {"1,234567", 1.234567, 6, 1},
    {"0,5", 0.5, 1, 0},
    {"12345678901234", 12345678901234.0, 0, 14},
    {"99.999.999.999.999,99", 99999999999999.99, 2, 14},
    {"9.999.999.999.999,99", 9999999999999.99, 2, 13},
};

// What the box must make of it: the value, or a refusal (nullopt).
std::optional<double> esperado(const Digitado& d, const Regra& r)
{
    if (!d.valor || (*d.valor < 0 && !r.sinal) || (r.decimais >= 0 && d.decimais > r.decimais) ||
        d.inteiros > r.inteiros)
        return std::nullopt;
    return d.valor;
}


// Types `texto` over the box's text, key by key; '#' is the keypad's decimal key.
void digita(QLineEdit* caixa, const QString& texto)
{
    const QStringList partes = texto.split(u'#');
    testsupport::digitaSemSair(caixa, partes[0]);
    for (qsizetype i = 1; i < partes.size(); ++i) {
        testsupport::teclaDecimalDoTecladoNumerico(caixa);
        testsupport::teclas(caixa, partes[i]);
    }
}

// What the box holds: its field for a data-aware box, else the number its text shows (what the run reads).
std::optional<double> guardado(QLineEdit* caixa)
{
    if (auto* db = qobject_cast<DbLineEdit*>(caixa)) {
        const QVariant v = db->dataset()->value(db->field());
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    if (const auto v = LeNumeroDigitado(caixa->text()))
        return static_cast<double>(*v);
    return std::nullopt;
}

bool igual(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::fabs(*a - *b) <= 1e-9 * std::max(1.0, std::fabs(*b));
}

class CaixasNumero : public ::testing::TestWithParam<Caixa> {};

// Every string typed key by key into the box and left with Tab ends stored as meant, or refused with a message
// naming the box, the old value back and the focus still in the box. Nothing is rescaled by a dropped key.
TEST_P(CaixasNumero, CadaTextoDigitadoFicaComoQueridoOuERecusadoComMensagem)
{
    ScriptedDialogsGuard dialogs;
    ASSERT_TRUE(programaComUmCaso());
    TFormMenu menu(pastaComSkin());
    menu.show();
    processa();
    menu.formActivate();
    QWidget* janela = GetParam().abre(menu);
    processa();
    ASSERT_TRUE(janela);
    QApplication::setActiveWindow(janela->window());
    processa();
    auto* caixa = janela->findChild<QLineEdit*>(QString::fromLatin1(GetParam().nome));
    ASSERT_TRUE(caixa) << GetParam().nome;
    const QString nome = NomeDaCaixa(caixa);
    const Regra& regra = GetParam().regra;
    // The box is wide enough for the longest text its rule takes.
    EXPECT_GE(caixa->maxLength(), ComprimentoMaximo({regra.sinal, regra.decimais, regra.inteiros}));

    for (const Digitado& d : kDigitados) {
        SCOPED_TRACE(std::string("digitado: \"") + d.texto + "\"");
        // The value the box holds before: 7.
        caixa->setFocus(Qt::OtherFocusReason);
        processa();
        ASSERT_EQ(QApplication::focusWidget(), caixa);
        digita(caixa, QStringLiteral("7"));
        QTest::keyClick(caixa, Qt::Key_Tab);
        processa();
        ASSERT_TRUE(igual(guardado(caixa), 7.0)) << caixa->text().toStdString();
        const QString textoAntes = caixa->text();
        dialogs->log.clear();

        caixa->setFocus(Qt::OtherFocusReason);
        processa();
        digita(caixa, QString::fromUtf8(d.texto));
        QTest::keyClick(caixa, Qt::Key_Tab);
        processa();
        const QStringList msgs = dialogs->texts(ScriptedDialogs::Kind::Message);
        const std::optional<double> quer = esperado(d, regra);
        if (quer) {
            EXPECT_TRUE(msgs.isEmpty()) << msgs.join('\n').toStdString();
            EXPECT_TRUE(igual(guardado(caixa), quer)) << caixa->text().toStdString();
        } else if (!*d.texto && regra.vazio) {
            // An optional parameter emptied: it is gone, and the user is told.
            ASSERT_EQ(msgs.size(), 1);
            EXPECT_TRUE(msgs[0].contains(nome) && msgs[0].contains(QStringLiteral("removido"))) << msgs[0].toStdString();
            EXPECT_TRUE(caixa->text().isEmpty());
        } else {
            // One message, or two when a key beyond the box's width was told before the text was refused.
            ASSERT_GE(msgs.size(), 1) << " mostra " << caixa->text().toStdString();
            EXPECT_LE(msgs.size(), 2) << msgs.join('\n').toStdString();
            for (const QString& m : msgs)
                EXPECT_TRUE(m.contains(nome, Qt::CaseInsensitive)) << m.toStdString();
            EXPECT_EQ(caixa->text(), textoAntes);
            EXPECT_TRUE(igual(guardado(caixa), 7.0)) << caixa->text().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), caixa);
        }
    }
    for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
        s->close();
    if (janela->isWindow())
        janela->close();
    processa();
}


std::function<QWidget*(TFormMenu&)> item(const char* texto)
{
    return [texto](TFormMenu& m) {
        m.executaItem(QString::fromUtf8(texto));
        processa();
        return ultimaJanela(m);
    };
}
// The entries page of the case register, with a new entry being typed.
QWidget* registroComNovaParcela(TFormMenu& m)
{
    QWidget* registro = item("Processos")(m);
    if (!registro)
        return nullptr;
    registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(2);
    processa();
    registro->findChild<QToolButton*>("BotaoNovo")->click();
    processa();
    return registro;
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, CaixasNumero,
    ::testing::Values(
        Caixa{"Processos", "EditValor", {false, 2, 13, false}, registroComNovaParcela},
        Caixa{"Calculos", "EditHonorariosv", Quantia, item("Cálculos")},
        Caixa{"Calculos", "EditJuros", Taxa, item("Cálculos")},
        Caixa{"Calculos", "EditMulta", Percentual, item("Cálculos")},
        Caixa{"CalculoCJF", "EditJuros", Taxa, abreCalculo<TFormAtualizaCJF>()},
        Caixa{"CalculoCJF", "EditHonorariosv", Quantia, abreCalculo<TFormAtualizaCJF>()},
        Caixa{"CalculoCondominio", "EditMulta", Percentual, [](TFormMenu&) { return AbreAtualizaCONDO(); }},
        Caixa{"CalculoCondominio", "EditJuros", Taxa, [](TFormMenu&) { return AbreAtualizaCONDO(); }},
        Caixa{"CalculoFGTS", "EditJuros", TaxaSemSinal, abreCalculo<TFormAtualizaFGTS>()},
        Caixa{"CalculoFGTS", "EditHonorarios", PercentualSemSinal, abreCalculo<TFormAtualizaFGTS>()},
        Caixa{"CalculoFGTS", "EditHonorariosv", QuantiaSemSinal, abreCalculo<TFormAtualizaFGTS>()},
        Caixa{"CalculoPoupanca", "EditMulta", PercentualSemSinal, abreCalculo<TFormAtualizaPoup>()},
        Caixa{"CalculoPoupanca", "EditJuros", Taxa, abreCalculo<TFormAtualizaPoup>()},
        Caixa{"CalculoFinanciamento", "EditJuros", {true, 4, 6, false}, abreCalculo<TFormAtualizaFin>()},
        Caixa{"CalculoFinanciamento", "EditPeriodos", {false, 0, 6, false}, abreCalculo<TFormAtualizaFin>()},
        Caixa{"GeraParcelasFixas", "EdtValorParcela", {false, 2, 13, false},
              abreDialogo<JanelaParcelasFixas>([] { return new JanelaParcelasFixas(QStringLiteral("Z-1"), {}); })},
        Caixa{"Pensao", "EditQuantidade", {false, 4, 6, false},
              abreDialogo<TFormPensao>([] { return new TFormPensao(QStringLiteral("Z-1"), {}); })},
        Caixa{"GeraParcelasCJF", "EditQuantidade", {false, 4, 6, false},
              abreDialogo<TFormGeraParcelas>([] { return new TFormGeraParcelas(QStringLiteral("Z-1"), {}); })},
        Caixa{"Preferencias", "DBEditMulta", {false, -1, 15, false},
              abreDialogo<TFormPreferencia>([] { return new TFormPreferencia; })},
        Caixa{"Preferencias", "DBEditJuros", {false, -1, 15, false},
              abreDialogo<TFormPreferencia>([] { return new TFormPreferencia; })}),
    [](const ::testing::TestParamInfo<Caixa>& i) { return std::string(i.param.janela) + "_" + i.param.nome; });

} // namespace

namespace {

// No entry is saved without its value, nor with a value other than the one its box shows: "Salvar" with the box
// left empty, "Salvar" pressed while the box still holds "10.50", and "Sim" to the question on closing.
TEST(CaixasNumeroGravacao, NenhumaParcelaGravadaSemOValorQueACaixaMostra)
{
    ScriptedDialogsGuard dialogs;
    ASSERT_TRUE(programaComUmCaso());
    auto parcelas = [] { return testsupport::contaSql("SELECT COUNT(*) FROM PARCELA"); };
    TFormMenu menu(pastaComSkin());
    menu.show();
    processa();
    menu.formActivate();
    QWidget* registro = registroComNovaParcela(menu);
    ASSERT_TRUE(registro);
    QApplication::setActiveWindow(registro->window());
    auto* valor = registro->findChild<QLineEdit*>("EditValor");
    auto* salvar = registro->findChild<QToolButton*>("BotaoSalvar");

    salvar->click();
    EXPECT_EQ(parcelas(), 0);
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->lastMessage().contains(QStringLiteral("\"Valor\" está vazio"))) << dialogs->lastMessage().toStdString();

    valor->setFocus(Qt::OtherFocusReason);
    processa();
    QTest::keyClicks(valor, QStringLiteral("10.50"));
    dialogs->log.clear();
    salvar->click();
    processa();
    EXPECT_EQ(parcelas(), 0);
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->messages()[0].startsWith(QStringLiteral("\"10.50\" não é um valor numérico válido em Valor")))
        << dialogs->messages().join('\n').toStdString();

    // "Duplicar" asks to save the entry first: "Sim" is refused the same way, and nothing is copied.
    dialogs->log.clear();
    dialogs->answers.enqueue(true);
    registro->findChild<QToolButton*>("BotaoDuplicar")->click();
    processa();
    EXPECT_EQ(parcelas(), 0);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{"Deseja Gravar Novo Registro ?"});
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->messages()[0].startsWith(QStringLiteral("\"10.50\" não é um valor numérico válido em Valor")))
        << dialogs->messages().join('\n').toStdString();

    // Emptied and the window closed with "Sim": the question is asked, nothing is saved without a value.
    valor->setFocus(Qt::OtherFocusReason);
    processa();
    QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(valor, Qt::Key_Backspace);
    dialogs->log.clear();
    dialogs->answers.enqueue(true);
    menu.close();
    processa();
    EXPECT_EQ(parcelas(), 0);
    EXPECT_FALSE(dialogs->messages().isEmpty());
}

} // namespace
