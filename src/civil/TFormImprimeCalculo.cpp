#include "civil/TFormImprimeCalculo.h"
#include "civil/CarregaDadosCivil.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "db/Database.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

namespace quintara {

namespace {

// ---- The case block and the preferences; the engine's rows come from CarregaDadosCivil --------------------------

QString naoAbriu(const char* tabela)
{
    return QStringLiteral("Não Foi Possível abrir a tabela \"%1\"").arg(QString::fromLatin1(tabela));
}

bool consulta(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    return q.exec();
}

// The first (and only) preferences row: the city of the summary and the two titles.
bool carregaPreferencias(CabecalhoRelatorioCivil* c, TextosRelatorioCivil* t, QString* erro)
{
    QSqlQuery q(Database::connection());
    if (!consulta(q, QStringLiteral("SELECT Titulo2, Titulo3, Cidade FROM PREFER ORDER BY Software LIMIT 1"), {})) {
        *erro = naoAbriu("PREFER");
        return false;
    }
    if (q.next()) {
        c->titulo2 = q.value(0).toString();
        c->titulo3 = q.value(1).toString();
        t->cidade = q.value(2).toString();
    }
    return true;
}

bool carregaProcesso(const QString& id, CabecalhoRelatorioCivil* c, QString* erro)
{
    QSqlQuery q(Database::connection());
    if (!consulta(q,
                  QStringLiteral("SELECT Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, AdvRequerido, "
                                 "TipoDeAcao FROM PROCESSO WHERE Identificacao = ?"),
                  {id})) {
        *erro = naoAbriu("PROCESSO");
        return false;
    }
    c->identificacao = id;
    if (q.next()) {
        c->identificacao = q.value(0).toString();
        c->secretaria = q.value(1).toString();
        c->requerente = q.value(2).toString();
        c->requerido = q.value(3).toString();
        c->advRequerente = q.value(4).toString();
        c->advRequerido = q.value(5).toString();
        c->tipoDeAcao = q.value(6).toString();
    }
    return true;
}

} // namespace

// ---- The report windows -----------------------------------------------------------------------------------------

JanelaRelatorioCivil::JanelaRelatorioCivil(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& pedido, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo"), pai), m_tipo(tipo), m_pedido(pedido)
{
    setObjectName(tipo == TipoRelatorioCivil::Resumo ? QStringLiteral("FormImprimeCalculo")
                                                     : QStringLiteral("FormImprimeDemonstrativo"));
    executa([this] { processa(); });
}

void JanelaRelatorioCivil::processa()
{
    AppState& app = AppState::instance();
    CabecalhoRelatorioCivil cab;
    cab.nomeEmpresa = app.NomeEmpresa;
    cab.rodape = app.RodapeRelatorio;
    cab.identificacao = m_pedido.identificacao;
    TextosRelatorioCivil textos = m_pedido.textos;

    // Every report run starts from clear totals and kind flags: the engine's run owns them, so nothing of a
    // previous report (or of the calculation window) leaks into this one.
    EntradaCalculoCivil entrada = m_pedido.entrada;
    entrada.modo = ModoCalculo::Relatorio;
    entrada.gerarRastro = true;

    DadosCalculoCivil dados;
    QString erro;
    const bool lidos = carregaPreferencias(&cab, &textos, &erro) && carregaProcesso(m_pedido.identificacao, &cab, &erro)
                       && CarregaDadosCivil(m_pedido.identificacao, m_pedido.codigoTabela, &dados, &erro);
    if (!lidos) {
        // As when a table cannot be opened: the message, then the frame with no entries.
        Dialogs::instance().message(erro, MsgIcon::Error);
        m_resultado = ResultadoCalculoCivil();
        m_relatorio = MolduraRelatorioCivil(m_tipo);
        PreencheCabecalhoCivil(m_relatorio, cab);
    } else {
        m_resultado = CivilEngine(entrada, dados).Executa();
        if (!m_resultado.concluido()) {
            // An invalid date, an empty table or a value the run cannot use: the engine's messages, no report.
            for (const MensagemCalculo& m : m_resultado.mensagens)
                Dialogs::instance().message(m.texto, MsgIcon::Warning);
            return;
        }
        const FonteRelatorioCivil fonte{entrada, dados, m_resultado, textos};
        m_relatorio = MontaRelatorioCivil(m_tipo, fonte, cab);
    }
    m_arquivo = SaidaRelatorio::emite(m_relatorio, OpcoesPdf::elaboradoPor(app.dadosUsuario.nome), this);
    m_emitido = true;
}

TFormImprimeCalculo::TFormImprimeCalculo(const PedidoRelatorioCivil& pedido, QWidget* pai)
    : JanelaRelatorioCivil(TipoRelatorioCivil::Resumo, pedido, pai)
{
}

TFormImprimeDemonstrativo::TFormImprimeDemonstrativo(const PedidoRelatorioCivil& pedido, QWidget* pai)
    : JanelaRelatorioCivil(TipoRelatorioCivil::Detalhado, pedido, pai)
{
}

QString AbreRelatorioCivil(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& pedido, QWidget* pai)
{
    std::unique_ptr<JanelaRelatorioCivil> janela;
    if (tipo == TipoRelatorioCivil::Resumo)
        janela = std::make_unique<TFormImprimeCalculo>(pedido, pai);
    else
        janela = std::make_unique<TFormImprimeDemonstrativo>(pedido, pai);
    janela->show();
    janela->hide();
    return janela->arquivoPdf();
}

} // namespace quintara
