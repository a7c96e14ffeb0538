/*
 * Collects the generator's boxes into an EntradaGeracaoCJF, has GeraParcelasCJF compute the case's
 * monthly instalments from the salário-mínimo table, and appends them to PARCELACJF. The
 * constructor fills the JanelaGerador frame's field grid through a callback, then fixes the tab
 * order and opens the window's tables. processa runs the whole job in a fixed order: read the
 * boxes, load the tables and generate under a busy cursor, count the rows the case already has and
 * ask before appending, write with the gauge, call the register's refresh callback and close.
 * GravaParcelasCJF is static and converts each value to its PARCELACJF column's storage form.
 */
#include "TFormGeraParcelas.h"

#include "calculo/CarregaTabelas.h"
#include "calculo/ProcessoOps.h"
#include "core/Formato.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>

namespace quintara {

// The case identification and the refresh callback go to JanelaGerador, which keeps them as
// m_identificacao and m_atualiza for processa.
TFormGeraParcelas::TFormGeraParcelas(const QString& identificacao, std::function<void()> atualiza, QWidget* parent)
    : JanelaGerador(identificacao, std::move(atualiza), parent)
{
    setObjectName(QStringLiteral("FormGeraParcelas"));
    setWindowTitle(QStringLiteral("Ardentia - Geração de Parcelas"));

    // The callback gets the frame's field grid and its running row index; every helper below
    // advances `linha`, so the fields stack in the order they are created.
    montaJanela([this](QGridLayout* campos, int& linha) {
        // Label in column 0 and box in column 1 of the same row; the label is the box's buddy, so
        // its mnemonic moves focus to the box.
        auto rotulo = [&](const QString& texto, QWidget* caixa) {
            auto* l = new QLabel(texto, this);
            l->setBuddy(caixa);
            campos->addWidget(l, linha, 0);
            campos->addWidget(caixa, linha++, 1);
        };
        EditQuantidade = new QLineEdit(QStringLiteral("1"), this);
        EditQuantidade->setObjectName(QStringLiteral("EditQuantidade"));
        EditQuantidade->setMaximumWidth(100);
        // A quantity may be fractional ("1,5" minimum wages) but never negative, whether typed or pasted.
        ConfiguraCaixaNumero(EditQuantidade, SinalNegativo::Recusa, 4, 6);
        rotulo(QStringLiteral("Quantidade de S.Mínimos"), EditQuantidade);

        EditHistorico = new QLineEdit(QStringLiteral("Parcela CJF"), this);
        EditHistorico->setObjectName(QStringLiteral("EditHistorico"));
        EditHistorico->setMaxLength(80);
        rotulo(QStringLiteral("Histórico das Parcelas"), EditHistorico);

        // Check boxes span both columns, one per row.
        auto marca = [&](QCheckBox*& c, const char* nome, const QString& texto) {
            c = new QCheckBox(texto, this);
            c->setObjectName(QString::fromLatin1(nome));
            campos->addWidget(c, linha++, 0, 1, 2);
        };
        marca(CheckBoxGerar13, "CheckBoxGerar13", QStringLiteral("Gerar 13 Salário? "));
        marca(CheckBoxMesContabil, "CheckBoxMesContabil", QStringLiteral("Considerar Mês Contábil? "));
        marca(CheckBoxFeriasMesInteiro, "CheckBoxFeriasMesInteiro",
              QStringLiteral("Considerar Mês Inteiro para Calculo das Férias ?"));

        // The reference-month group is built but hidden; processa still reads RadioMesAnterior
        // into e.mesAnterior, so whichever button is checked still takes effect.
        RadioGroupReferencia = new QGroupBox(QStringLiteral(" Mês de referência "), this);
        RadioGroupReferencia->setObjectName(QStringLiteral("RadioGroupReferencia"));
        auto* v = new QVBoxLayout(RadioGroupReferencia);
        RadioMesVencimento = new QRadioButton(QStringLiteral("Mês do vencimento"), RadioGroupReferencia);
        RadioMesVencimento->setObjectName(QStringLiteral("RadioMesVencimento"));
        RadioMesAnterior = new QRadioButton(QStringLiteral("Mês anterior"), RadioGroupReferencia);
        RadioMesAnterior->setObjectName(QStringLiteral("RadioMesAnterior"));
        v->addWidget(RadioMesVencimento);
        v->addWidget(RadioMesAnterior);
        RadioMesAnterior->setChecked(true);
        campos->addWidget(RadioGroupReferencia, linha++, 0, 1, 2);
        RadioGroupReferencia->setVisible(false);
    });
    // Not a new widget: EditIdentificacao is the frame's EditDocumento, and renaming it changes
    // that box's object name.
    EditIdentificacao = EditDocumento;
    EditIdentificacao->setObjectName(QStringLiteral("EditIdentificacao"));

    setTabOrder(MaskEditPrimeiro, MaskEditUltimo);
    setTabOrder(MaskEditUltimo, EditQuantidade);
    setTabOrder(EditQuantidade, EditHistorico);
    setTabOrder(EditHistorico, CheckBoxGerar13);
    setTabOrder(CheckBoxGerar13, CheckBoxMesContabil);
    setTabOrder(CheckBoxMesContabil, CheckBoxFeriasMesInteiro);
    setTabOrder(CheckBoxFeriasMesInteiro, BitBtnProcessar);
    setTabOrder(BitBtnProcessar, BitBtnSair);
    saidaPara(EditHistorico, BitBtnProcessar);

    // The window's own tables; URV and MOEDA, which the run does not read, are left out.
    abreTabelas({"PARCELACJF", "INDICE", "PREFER"});
}

// After the base activation has run, the reference month is set back to "Mês anterior" each time
// this runs.
void TFormGeraParcelas::primeiraAtivacao()
{
    JanelaGerador::primeiraAtivacao();
    RadioMesAnterior->setChecked(true);
}

// Tipo is always '1', Juros and Correcao always 'S', and DataJuros repeats the instalment date;
// the row lambda binds only placeholders 2 to 6, leaving Identificacao and Numero unbound here.
bool TFormGeraParcelas::GravaParcelasCJF(const QString& identificacao, const std::vector<ParcelaGeradaCJF>& parcelas,
                                         QString* erro, const std::function<void(int)>& progresso)
{
    const TableDef& t = *Schema::table(QStringLiteral("PARCELACJF"));
    // Dates and values pass through the PARCELACJF field definition, so they are bound in that
    // column's storage form rather than as raw QVariants.
    auto armazena = [&t](const char* campo, const QVariant& v) {
        return Dataset::toStorage(*t.field(QString::fromLatin1(campo)), v);
    };
    return GravaLinhasDoProcesso(
        QStringLiteral("PARCELACJF"), identificacao,
        QStringLiteral("INSERT INTO PARCELACJF (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                       "Correcao, Historico, DecimoTerceiroSalario) VALUES (?, ?, '1', ?, ?, 'S', ?, 'S', ?, ?)"),
        static_cast<int>(parcelas.size()),
        [&](QSqlQuery& q, int i) {
            const ParcelaGeradaCJF& p = parcelas[static_cast<size_t>(i)];
            q.bindValue(2, armazena("DataInicial", p.data));
            q.bindValue(3, armazena("Valor", p.valor));
            q.bindValue(4, armazena("DataJuros", p.data));
            q.bindValue(5, p.historico);
            // The 13th-salary flag is stored as "S" or "N".
            q.bindValue(6, p.decimoTerceiro ? QStringLiteral("S") : QStringLiteral("N"));
        },
        false, erro, progresso);
}

void TFormGeraParcelas::processa()
{
    EntradaGeracaoCJF e;
    e.primeiroVencimento = dataDaCaixa(MaskEditPrimeiro);
    e.ultimoVencimento = dataDaCaixa(MaskEditUltimo);
    // When the quantity box does not parse, e.quantidade keeps its default and GeraParcelasCJF
    // decides what that means.
    if (const auto q = LeNumeroDaCaixa(EditQuantidade->text(), RegraDaCaixa(EditQuantidade)))
        e.quantidade = static_cast<double>(*q);
    e.historico = EditHistorico->text();
    e.gerar13 = CheckBoxGerar13->isChecked();
    e.mesContabil = CheckBoxMesContabil->isChecked();
    e.feriasMesInteiro = CheckBoxFeriasMesInteiro->isChecked();
    e.mesAnterior = RadioMesAnterior->isChecked();
    e.agora = QDateTime::currentDateTime();

    ResultadoGeracaoCJF r;
    QString erroTabelas;
    bool leuTabelas = false;
    {
        BusyGuard ampulheta(this);
        TabelasGerador tabelas;
        leuTabelas = CarregaTabelasGerador(&tabelas, &erroTabelas);
        // Only the salário-mínimo data of the loaded tables reaches the generator.
        if (leuTabelas)
            r = GeraParcelasCJF(e, tabelas.dados.salarioMinimo);
    }
    if (!leuTabelas) {
        Dialogs::instance().message(QStringLiteral("Não foi possível ler as tabelas do cálculo: %1").arg(erroTabelas),
                                    MsgIcon::Error);
        return;
    }
    if (!r.ok) {
        // falha receives the field that failed; caixaDe maps it to the box that should take focus.
        falha(r.mensagem, r.foco);
        return;
    }
    // The generator only adds rows: over a case that already has instalments it would double the months.
    QString erroLeitura;
    const std::optional<int> contadas = ContaLinhasDoProcesso(QStringLiteral("PARCELACJF"), m_identificacao, &erroLeitura);
    // A failed count stops the job before any write, since the question about existing rows could
    // not be asked.
    if (!contadas) {
        Dialogs::instance().message(
            QStringLiteral("Não foi possível ler as parcelas do processo, nada foi gravado !!\n") + erroLeitura,
            MsgIcon::Error);
        return;
    }
    const int existentes = *contadas;
    // With 1 existing row the text reads "já tem 1 parcela."; with 12 it reads "já tem 12
    // parcelas."; declining returns with nothing written.
    if (existentes > 0
        && !Dialogs::instance().confirm(
            (existentes == 1 ? QStringLiteral("O processo \"%1\" já tem 1 parcela.").arg(m_identificacao)
                             : QStringLiteral("O processo \"%1\" já tem %2 parcelas.").arg(m_identificacao).arg(existentes))
            + QStringLiteral(" As parcelas geradas serão acrescentadas às que existem.\rDeseja gerar assim mesmo ?")))
        return;
    QString erro;
    bool ok;
    {
        BusyGuard ampulheta(this);
        // std::max keeps the gauge range at least 0..1 even when the generator reports a progress
        // maximum of 0.
        Gauge->setRange(0, std::max(1, r.maximoProgresso));
        Gauge->setValue(0);
        Gauge->show();
        ok = GravaParcelasCJF(m_identificacao, r.parcelas, &erro,
                              [this](int feitos) { Gauge->setValue(std::min(feitos, Gauge->maximum())); });
    }
    // The gauge is hidden and reset whether the write succeeded or failed.
    Gauge->hide();
    Gauge->setValue(0);
    if (!ok) {
        Dialogs::instance().message(QStringLiteral("Erro de gravação das parcelas, nada foi alterado !!\n") + erro,
                                    MsgIcon::Error);
        return;
    }
    // The refresh callback is optional; an empty std::function is skipped.
    if (m_atualiza)
        m_atualiza();
    Dialogs::instance().message(QStringLiteral("Fim de processamento !!"));
    accept();
}

// Only the quantity box belongs to this window; every other generation field is resolved by the
// frame.
QWidget* TFormGeraParcelas::caixaDe(CampoGeracao campo) const
{
    return campo == CampoGeracao::Quantidade ? EditQuantidade : JanelaGerador::caixaDe(campo);
}

} // namespace quintara
