/*
 * Builds and runs the frame the entry-generator windows share. montaJanela lays out a grid with
 * the read-only document box and the two due-date boxes, then lets the window add its own rows.
 * abreTabelas opens the named tables under the hourglass and records in m_tabelasAbertas whether
 * all of them opened. On the first show, primeiraAtivacao fills in the identifier and today's
 * date. saidaPara registers the keyboard exits that eventFilter carries out. grava writes the
 * generated entries with a progress gauge, refreshes the register and closes the window with
 * accept.
 */
#include "JanelaGerador.h"

#include "calculo/ProcessoOps.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "db/Dataset.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quintara {

JanelaGerador::JanelaGerador(const QString& identificacao, std::function<void()> atualiza, QWidget* parent)
    : JanelaProcessamento(identificacao, std::move(atualiza), parent)
{
}

JanelaGerador::~JanelaGerador() = default;

void JanelaGerador::montaJanela(const std::function<void(QGridLayout*, int&)>& proprios)
{
    QGridLayout* campos = iniciaQuadro();
    int linha = 0;

    // Each call adds one label-and-box row and advances the shared `linha`, so the rows stack in
    // the order they are called.
    auto rotulo = [&](const QString& texto, QWidget* caixa) { linhaRotulada(campos, linha, texto, caixa); };

    EditDocumento = new QLineEdit(this);
    EditDocumento->setObjectName(QStringLiteral("EditDocumento"));
    EditDocumento->setReadOnly(true);
    // Read-only and unfocusable, so Tab skips the identifier shown here.
    EditDocumento->setFocusPolicy(Qt::NoFocus);
    EditDocumento->setMinimumWidth(220);
    rotulo(QStringLiteral("Nro do documento"), EditDocumento);

    MaskEditPrimeiro = caixaData(QStringLiteral("MaskEditPrimeiro"), this);
    rotulo(QStringLiteral("Data do primeiro vencimento"), MaskEditPrimeiro);
    MaskEditUltimo = caixaData(QStringLiteral("MaskEditUltimo"), this);
    rotulo(QStringLiteral("Data do último vencimento"), MaskEditUltimo);

    // The window's own rows receive the same counter, so they continue directly below the last due
    // date.
    proprios(campos, linha);

    terminaQuadro();
}

void JanelaGerador::linhaRotulada(QGridLayout* campos, int& linha, const QString& texto, QWidget* caixa)
{
    auto* l = new QLabel(texto, this);
    l->setBuddy(caixa);
    campos->addWidget(l, linha, 0);
    campos->addWidget(caixa, linha, 1);
    ++linha;
}

void JanelaGerador::criaHistorico(QGridLayout* campos, int& linha, const QString& inicial)
{
    EditHistorico = new QLineEdit(inicial, this);
    EditHistorico->setObjectName(QStringLiteral("EditHistorico"));
    EditHistorico->setMaxLength(80);
    linhaRotulada(campos, linha, QStringLiteral("Histórico das Parcelas"), EditHistorico);
}

void JanelaGerador::historicoNaoVazio()
{
    if (EditHistorico->text().isEmpty())
        EditHistorico->setText(QStringLiteral(" "));
}

void JanelaGerador::ordemTab(std::initializer_list<QWidget*> caixas)
{
    // Links each box to the next, so {a, b, c} gives a→b and b→c; a list of fewer than two boxes
    // changes nothing.
    QWidget* anterior = nullptr;
    for (QWidget* w : caixas) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

void JanelaGerador::abreTabelas(std::initializer_list<const char*> nomes)
{
    BusyGuard ampulheta;
    // The flag starts true and is cleared at the first failure, so an empty list counts as
    // success.
    m_tabelasAbertas = true;
    for (const char* nome : nomes) {
        auto t = std::make_unique<Dataset>(QString::fromLatin1(nome));
        const bool ok = AbreTabela(*t);
        // The failed table is still kept in m_tabelas, which owns every table tried; tables named
        // after the failure are never created.
        m_tabelas.push_back(std::move(t));
        if (!ok) {
            m_tabelasAbertas = false;
            break;
        }
    }
}

void JanelaGerador::mostrada()
{
    // m_ativada makes this run only once per window object, however often the window is shown
    // again.
    if (!m_ativada) {
        m_ativada = true;
        // Virtual, so a window's override runs here, and that override can call this one for the
        // common defaults.
        primeiraAtivacao();
    }
}

void JanelaGerador::primeiraAtivacao()
{
    EditDocumento->setText(m_identificacao);
    MaskEditUltimo->setText(DateToStr(QDate::currentDate()));
    MaskEditPrimeiro->setFocus(Qt::OtherFocusReason);
}

void JanelaGerador::saidaPara(QWidget* caixa, QWidget* destino, std::function<void()> antes,
                              std::vector<QWidget*> vizinhos)
{
    // The box is added to its own neighbours, so losing the focus from the box itself is matched
    // by the search in eventFilter.
    vizinhos.push_back(caixa);
    for (QWidget* w : vizinhos)
        w->installEventFilter(this);
    m_saidas.push_back({caixa, destino, std::move(antes), std::move(vizinhos)});
}

bool JanelaGerador::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Only the first exit whose neighbours include `alvo` acts; every path through the body
        // ends with break.
        for (const Saida& s : m_saidas) {
            if (std::find(s.vizinhos.begin(), s.vizinhos.end(), alvo) == s.vizinhos.end())
                continue;
            // Focus lost to another window (a message box) or to a popup is not leaving the box.
            if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
                break;
            // `antes` runs for a mouse click too, not only for keyboard moves.
            if (s.antes)
                s.antes();
            // A mouse click goes where it was aimed, and so does a move by the program (the focus given back to a
            // refused box); keyboard moves are redirected once the move is done.
            if ((razao != Qt::TabFocusReason && razao != Qt::BacktabFocusReason) || !s.destino)
                break;
            QPointer<QWidget> destino = s.destino;
            std::vector<QWidget*> vizinhos = s.vizinhos;
            // Deferred to a zero-delay timer so the check sees where the focus actually landed;
            // QPointer makes a deleted target a no-op.
            QTimer::singleShot(0, this, [this, destino, vizinhos] {
                QWidget* atual = focusWidget();
                if (!destino || !isVisible())
                    return;
                // A move within the neighbours, such as between the buttons of a radio group, is
                // not an exit, so nothing is redirected.
                if (std::find(vizinhos.begin(), vizinhos.end(), atual) != vizinhos.end())
                    return;
                // A refused box takes the focus back.
                if (std::any_of(vizinhos.begin(), vizinhos.end(), [](QWidget* w) { return FocoVoltando(w); }))
                    return;
                if (atual != destino)
                    destino->setFocus(Qt::OtherFocusReason);
            });
            break;
        }
    }
    // The event is never consumed here; it always goes on to the base class.
    return QDialog::eventFilter(alvo, evento);
}

std::optional<QDate> JanelaGerador::dataDaCaixa(const QLineEdit* caixa)
{
    // Surrounding blanks are ignored, and a text that gives no valid date yields no value.
    const QDate d = DataDeTexto(caixa->text().trimmed());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void JanelaGerador::falha(const ResultadoGeracao& r)
{
    falha(r.mensagem, r.foco);
}

void JanelaGerador::falha(const QString& mensagem, CampoGeracao foco)
{
    Dialogs::instance().message(mensagem);
    if (QWidget* w = caixaDe(foco))
        w->setFocus(Qt::OtherFocusReason);
}

QWidget* JanelaGerador::caixaDe(CampoGeracao campo) const
{
    switch (campo) {
    case CampoGeracao::Primeiro: return MaskEditPrimeiro;
    case CampoGeracao::Ultimo: return MaskEditUltimo;
    case CampoGeracao::Sair: return BitBtnSair;
    // For these fields this class has no box, so unless a window overrides this, falha only shows
    // the message.
    case CampoGeracao::Nenhum:
    case CampoGeracao::Quantidade:
    case CampoGeracao::Valor: break;
    }
    return nullptr;
}

bool JanelaGerador::grava(const ResultadoGeracao& r, bool substituir)
{
    QString erro;
    bool ok = false;
    {
        BusyGuard ampulheta(this);
        iniciaProgresso(r.maximoProgresso);
        ok = GravaParcelasGeradas(m_identificacao, r.parcelas, substituir, &erro, [this](int feitos) {
            avancaProgresso(feitos);
        });
    }
    if (!ok) {
        // On failure the gauge is ended before the error is shown; on success it is ended only
        // after the final message.
        terminaProgresso();
        Dialogs::instance().message(QStringLiteral("Erro de gravação das parcelas, nada foi alterado !!\n") + erro,
                                    MsgIcon::Error);
        return false;
    }
    if (m_atualiza)
        m_atualiza();
    Dialogs::instance().message(QStringLiteral("Fim de processamento !!"));
    terminaProgresso();
    // Closes the window as accepted, which happens only after a successful write.
    accept();
    return true;
}

} // namespace quintara
