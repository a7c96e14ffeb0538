/*
 * Two group boxes for the indices page: one reads a chosen spreadsheet into a new index table, the
 * other writes a table's values between two dates to an .xlsx file. An import goes through a fixed
 * order. It settles any row being edited in the catalogue, asks for the file, checks month and
 * year, and reads the sheet under a cancellable wait. It stops at the first cell error or an empty
 * result, then writes the table, refreshes the catalogue and emits importado with the new code.
 * The export box does not know which table is current; its owner supplies that through the
 * callback given to the constructor.
 */
#include "CaixasExcel.h"

#include "core/Formato.h"
#include "db/Dataset.h"
#include "office/LeitorPlanilha.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/EsperaCancelavel.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace quintara {

namespace {

QLabel* rotulo(const QString& texto, QWidget* buddy)
{
    auto* l = new QLabel(texto);
    l->setBuddy(buddy);
    return l;
}

// True only when the trimmed text parses as an int: " 7 " passes, while "", "7a" and "1.5" fail.
// The range is not checked, so "0" or "13" passes as a month.
bool inteiro(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toInt(&ok);
    return ok;
}

// The bad cells, at most a screenful of them (the reading words no more), and how many more there are.
QString listaErros(const LeituraIndices& leitura)
{
    // With quantidadeErros 30 and 20 listed cells, the list ends with "... e mais 10 erro(s).".
    // When every error is listed, nothing is added.
    QStringList linhas = leitura.erros;
    if (leitura.quantidadeErros > leitura.erros.size())
        linhas.append(QStringLiteral("... e mais %1 erro(s).").arg(leitura.quantidadeErros - leitura.erros.size()));
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

// ---- import ------------------------------------------------------------------------------------------------------

CaixaImportacaoExcel::CaixaImportacaoExcel(const QString& titulo, const DestinoImportacao& destino, Dataset* catalogo,
                                           QWidget* parent)
    : QGroupBox(titulo, parent), m_destino(destino), m_catalogo(catalogo)
{
    setObjectName(QStringLiteral("GroupBoxImportacao"));
    m_mes = new QLineEdit;
    m_mes->setObjectName(QStringLiteral("MesEdit"));
    // The lengths only limit typing; importa checks just that the text is an integer.
    m_mes->setMaxLength(2);
    m_mes->setMaximumWidth(40);
    m_ano = new QLineEdit;
    m_ano->setObjectName(QStringLiteral("AnoEdit"));
    m_ano->setMaxLength(4);
    m_ano->setMaximumWidth(60);
    m_arquivo = new QLineEdit;
    m_arquivo->setObjectName(QStringLiteral("EditArquivo"));
    m_arquivo->setEnabled(false);
    m_botao = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString());
    m_botao->setObjectName(QStringLiteral("SpeedButtonFile"));
    m_botao->setToolTip(QStringLiteral("Escolher a planilha e importar"));
    // Without this, Enter pressed in a box of an enclosing dialog could fire the file button.
    m_botao->setAutoDefault(false);
    connect(m_botao, &QPushButton::clicked, this, [this] { importa(); });
    m_modelo1 = new QRadioButton(QStringLiteral("Modelo1"));
    m_modelo1->setObjectName(QStringLiteral("Modelo1"));
    m_modelo1->setToolTip(QStringLiteral("Planilha .xls com um ano por linha: o ano na primeira coluna e os meses "
                                         "de janeiro a dezembro nas doze seguintes (como a publicada em "
                                         "www.ibge.gov.br)"));
    // Both radios end up with this box as parent, so they exclude each other and exactly one model
    // is always chosen.
    m_modelo1->setChecked(true);
    m_modelo2 = new QRadioButton(QStringLiteral("Modelo2"));
    m_modelo2->setObjectName(QStringLiteral("Modelo2"));
    m_modelo2->setToolTip(QStringLiteral("Planilha .xlsx com um ano por coluna: os anos na primeira linha de dados e "
                                         "os meses de janeiro a dezembro nas doze linhas seguintes (como a publicada "
                                         "em www.cjf.jus.br)"));

    auto* lay = new QGridLayout(this);
    lay->addWidget(rotulo(QStringLiteral("Mês"), m_mes), 0, 0);
    lay->addWidget(rotulo(QStringLiteral("Ano"), m_ano), 0, 1);
    lay->addWidget(rotulo(QStringLiteral("Arquivo"), m_arquivo), 0, 2);
    lay->addWidget(m_mes, 1, 0);
    lay->addWidget(m_ano, 1, 1);
    lay->addWidget(m_arquivo, 1, 2);
    lay->addWidget(m_botao, 1, 3);
    auto* modelos = new QHBoxLayout;
    modelos->addWidget(m_modelo1);
    modelos->addWidget(m_modelo2);
    modelos->addStretch();
    lay->addLayout(modelos, 2, 0, 1, 4);
    lay->setColumnStretch(2, 1);
}

// Writes month and year without leading zeros: a day in March 2024 gives "3" and "2024", which
// later form the table name.
void CaixaImportacaoExcel::ajustaMesAno(const QDate& dia)
{
    m_mes->setText(QString::number(dia.month()));
    m_ano->setText(QString::number(dia.year()));
}

// Returns the new table's code, or nullopt whenever it stops; each stop except a dismissed file
// dialog shows its own message.
std::optional<int> CaixaImportacaoExcel::importa()
{
    Dialogs& dlg = Dialogs::instance();
    // The new table is added under the catalogue's feet: a row being typed there is settled first.
    if (m_catalogo && m_catalogo->isEditing() && !ConfirmaGravacao(*m_catalogo) && m_catalogo->isEditing())
        return std::nullopt;

    // Past the catalogue check when no row is left in edit, even if ConfirmaGravacao returned
    // false. The model chosen here sets only the file filter below and the sheet layout passed to
    // leIndicesDaFolha.
    const bool modelo1 = m_modelo1->isChecked();
    const QString arquivo = dlg.openFileName(QStringLiteral("Importar Indices do Excel"), QString(),
                                             modelo1 ? QStringLiteral("Arquivos de Excel 97-2003 (*.xls)")
                                                     : QStringLiteral("Arquivos de Excel 2007 e posterior (*.xlsx)"));
    // The file is asked first, so the month and year messages come only after a file has been
    // chosen.
    if (arquivo.isEmpty())
        return std::nullopt;
    if (!inteiro(m_mes->text())) {
        dlg.message(QStringLiteral("Informe o Mes a ser importado !!"), MsgIcon::Warning);
        m_mes->setFocus();
        return std::nullopt;
    }
    if (!inteiro(m_ano->text())) {
        dlg.message(QStringLiteral("Informe o Ano a ser importado !!"), MsgIcon::Warning);
        m_ano->setFocus();
        return std::nullopt;
    }

    // The inner block ends the busy cursor and the wait window before any message box below is
    // shown.
    LeituraIndices leitura;
    QString aviso, erro;
    bool cancelada = false;
    {
        BusyGuard busy;
        // An .xls is read by a helper program, which a large workbook keeps busy for a while: the user may stop it.
        EsperaCancelavel espera(QStringLiteral("Lendo a planilha \"%1\"...").arg(QFileInfo(arquivo).fileName()), this);
        OpcoesLeitura opcoes;
        opcoes.folha = 0;
        // The reader polls this to learn whether to go on; it refers to espera, so it is valid
        // only inside this block.
        opcoes.continua = [&espera] { return espera.continua(); };
        // Either kind of workbook is read, whatever the model: the model only says how the sheet is laid out.
        std::unique_ptr<LeitorPlanilha> leitor = LeitorPlanilha::abre(arquivo, &erro, opcoes);
        std::optional<FolhaPlanilha> folha;
        // Cancellation is tested before the reader's result, so a stop by the user is reported as
        // a cancel rather than as a failure to open.
        if (espera.cancelada())
            cancelada = true;
        else if (!leitor)
            aviso = QStringLiteral("Unable to connect to Excel, make sure the workbook  exist!");
        else if (!(folha = leitor->leFolha(0, &erro)))
            aviso = QStringLiteral("Unable to read data from Excel, make sure the query is meaningful!");
        else
            leitura = leIndicesDaFolha(*folha, modelo1 ? ModeloImportacao::Modelo1 : ModeloImportacao::Modelo2);
    }
    if (cancelada) {
        dlg.message(QStringLiteral("A importação foi cancelada; nada foi gravado."), MsgIcon::Information);
        return std::nullopt;
    }
    if (!aviso.isEmpty()) {
        dlg.message(aviso, MsgIcon::Error);
        // The reader's own error text follows the general warning as a second message.
        dlg.message(erro, MsgIcon::Error);
        return std::nullopt;
    }
    // Every cell is checked before anything is written: a bad one leaves the tables as they were.
    if (!leitura.erros.isEmpty()) {
        dlg.message(QStringLiteral("A planilha não foi importada; nada foi gravado. Corrija as células abaixo e "
                                   "importe novamente:\n\n") +
                        listaErros(leitura),
                    MsgIcon::Error);
        return std::nullopt;
    }
    // No cell errors and no values can mean a sheet laid out in the other model, hence the hint in
    // the message.
    if (leitura.valores.isEmpty()) {
        dlg.message(QStringLiteral("A planilha não contém índices para importar; nada foi gravado. Confira se o "
                                   "modelo escolhido corresponde à planilha !!"),
                    MsgIcon::Warning);
        return std::nullopt;
    }

    // With month "3" and year "2024", the name is the destination's prefix followed by "3/2024".
    const QString nome = m_destino.prefixoNome + m_mes->text().trimmed() + QLatin1Char('/') + m_ano->text().trimmed();
    std::optional<int> codigo;
    {
        BusyGuard busy;
        // Returns the code of the written table, or nullopt with the reason in erro; the messages
        // say nothing was written in that case.
        codigo = gravaTabelaImportada(m_destino, nome, leitura.valores, &erro);
    }
    if (!codigo) {
        dlg.message(QStringLiteral("Não foi possível importar a planilha; nada foi gravado.\n%1").arg(erro),
                    MsgIcon::Error);
        return std::nullopt;
    }
    // The refresh comes before the signal, so anyone handling importado already finds the new
    // table in the catalogue.
    if (m_catalogo && m_catalogo->isOpen())
        m_catalogo->refresh();
    Q_EMIT importado(*codigo);
    dlg.message(QStringLiteral("Importação Finalizada!!"), MsgIcon::Information);
    return codigo;
}

// ---- export ------------------------------------------------------------------------------------------------------

CaixaExportacaoExcel::CaixaExportacaoExcel(std::function<std::optional<int>()> tabelaAtual, QWidget* parent)
    : QGroupBox(parent), m_tabelaAtual(std::move(tabelaAtual))
{
    setObjectName(QStringLiteral("GroupBoxExportacao"));
    m_inicial = caixaData(QStringLiteral("DateEditExportaInicial"));
    m_final = caixaData(QStringLiteral("DateEditExportaFinal"));
    auto* botao = new QPushButton(QStringLiteral("Exportar para Excel"));
    botao->setObjectName(QStringLiteral("btnExportExcel"));
    botao->setAutoDefault(false);
    connect(botao, &QPushButton::clicked, this, [this] { exporta(); });

    auto* lay = new QGridLayout(this);
    lay->addWidget(rotulo(QStringLiteral("Data Inicial"), m_inicial), 0, 0);
    lay->addWidget(rotulo(QStringLiteral("Data Final"), m_final), 0, 1);
    lay->addWidget(m_inicial, 1, 0);
    lay->addWidget(m_final, 1, 1);
    lay->addWidget(botao, 1, 2);
    // The empty stretching column keeps the dates and the button packed to the left.
    lay->setColumnStretch(3, 1);
}

// True only after the file has been written; false on a dismissed dialog, a bad date or a failed
// write.
bool CaixaExportacaoExcel::exporta()
{
    Dialogs& dlg = Dialogs::instance();
    // The file name is asked before the dates are read, so a date error is shown only after a file
    // has been chosen.
    QString arquivo = dlg.saveFileName(QStringLiteral("Exportar para Excel"), QString(),
                                       QStringLiteral("Arquivos de Excel 2007 e posterior (*.xlsx)"));
    if (arquivo.isEmpty())
        return false;
    // LeDataBR gives nullopt for empty or unreadable text, and both cases get the same message.
    const std::optional<QDate> inicial = LeDataBR(m_inicial->text());
    if (!inicial) {
        dlg.message(QStringLiteral("Informe a data inicial ou data inicial invalida !!"), MsgIcon::Error);
        return false;
    }
    const std::optional<QDate> final_ = LeDataBR(m_final->text());
    if (!final_) {
        dlg.message(QStringLiteral("Informe a data final ou data final invalida !!"), MsgIcon::Error);
        return false;
    }
    // Only a name without an extension gets ".xlsx": "indices" becomes "indices.xlsx", while
    // "indices.old" stays as typed.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".xlsx");
    // Without a callback, or without a current table, -1 is passed as the table code.
    const std::optional<int> tabela = m_tabelaAtual ? m_tabelaAtual() : std::nullopt;
    QString erro;
    bool ok = false;
    {
        BusyGuard busy;
        ok = exportaIndicesExcel(tabela.value_or(-1), *inicial, *final_, arquivo, &erro);
    }
    if (!ok) {
        // The program goes on: nothing else depends on the file that could not be written.
        dlg.message(QStringLiteral("Ocorreu um erro !!!\n%1").arg(erro), MsgIcon::Error);
        return false;
    }
    Dialogs::avisaArquivoGravado(arquivo, QString(), QStringLiteral("Indices exportados com sucesso!!!"));
    return true;
}

} // namespace quintara
