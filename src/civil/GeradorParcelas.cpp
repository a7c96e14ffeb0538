#include "GeradorParcelas.h"

#include "core/Formato.h"
#include "core/Money.h"

#include <algorithm>
#include <cmath>

namespace quintara {

namespace {
int progresso(const QDate& a, const QDate& b) { return int(a.daysTo(b) / 30); }

bool checaDatas(const std::optional<QDate>& primeiro, const std::optional<QDate>& ultimo, const QDate* hoje,
                ResultadoGeracao& r)
{
    if (!primeiro || !primeiro->isValid()) {
        r.mensagem = QStringLiteral("Data do primeiro vencimento inválida !!");
        r.foco = CampoGeracao::Primeiro;
        return false;
    }
    if (!ultimo || !ultimo->isValid()) {
        r.mensagem = QStringLiteral("Data do último vencimento inválida !!");
        r.foco = CampoGeracao::Ultimo;
        return false;
    }
    if (hoje && *ultimo > *hoje) {
        r.mensagem = QStringLiteral("Data do último vencimento acima da data atual !!");
        r.foco = CampoGeracao::Ultimo;
        return false;
    }
    if (*ultimo <= *primeiro) {
        r.mensagem = QStringLiteral("Data do último vencimento menor que do primeiro !!");
        r.foco = CampoGeracao::Primeiro;
        return false;
    }
    return true;
}

QString mensagemTabelaVazia()
{
    return QStringLiteral("Índices de \"Salário Mínimo\" vazio !!");
}
} // namespace


ResultadoGeracao GeraPensao(const EntradaPensao& e, const DadosPensao& d)
{
    ResultadoGeracao r;
    if (!checaDatas(e.primeiroVencimento, e.ultimoVencimento, &e.hoje, r))
        return r;
    if (!e.quantidade) {
        r.mensagem = QStringLiteral("Quantidade de Salários Mínimos inválida !!");
        r.foco = CampoGeracao::Quantidade;
        return r;
    }
    // The box refuses the "-" key; a pasted sign must not turn the alimony into negative entries either.
    if (*e.quantidade < 0) {
        r.mensagem = QStringLiteral("Quantidade de Salários Mínimos não pode ser negativa !!");
        r.foco = CampoGeracao::Quantidade;
        return r;
    }
    if (d.salarioMinimo.empty()) {
        r.mensagem = mensagemTabelaVazia();
        r.foco = CampoGeracao::Sair;
        return r;
    }
    const QDate primeiro = *e.primeiroVencimento;
    const QDate ultimo = *e.ultimoVencimento;
    const long double quantidade = *e.quantidade;

    // The minimum wage in force at the first reference month: the latest row on or before it.
    QDate ref = MesDeReferencia(primeiro, e.mesAnterior);
    auto ate = std::upper_bound(d.salarioMinimo.begin(), d.salarioMinimo.end(), ref,
                                [](const QDate& x, const LinhaIndice& l) { return x < l.data; });
    if (ate == d.salarioMinimo.begin()) {
        r.mensagem = QStringLiteral("Não existe índices de \"Salário Mínimo\"\npara a data inicial ou anterior !!");
        r.foco = CampoGeracao::Sair;
        return r;
    }
    double sm = std::prev(ate)->valor;

    // The 1995 salary bonus.
    if (primeiro < QDate(1995, 2, 1) && ultimo > QDate(1994, 12, 31)) {
        const int dia = primeiro.day();
        const QDate data = e.mesAnterior ? QDate(1995, 2, std::min(dia, 28)) : QDate(1995, 1, dia);
        r.parcelas.push_back({data, 15.00, QStringLiteral("Abono salarial")});
    }
    r.maximoProgresso = progresso(primeiro, ultimo);

    QHash<QDate, double> porMes;
    for (const LinhaIndice& l : d.salarioMinimo)
        porMes.insert(l.data, l.valor);

    // Every entry takes the wage of its own reference month: a month the table lacks would silently keep the last
    // wage known (a series past the table's end would repeat its last month), so the months are named and nothing
    // is written. The first entry may take the wage in force before its month, unless its month is past the table.
    QStringList faltando;
    if (ref > d.salarioMinimo.back().data)
        faltando << ref.toString(QStringLiteral("MM/yyyy"));
    for (QDate dv = ProximoVencimento(primeiro, primeiro.day()); dv <= ultimo; dv = ProximoVencimento(dv, primeiro.day())) {
        const QDate mes = MesDeReferencia(dv, e.mesAnterior);
        const QString nome = mes.toString(QStringLiteral("MM/yyyy"));
        if (!porMes.contains(mes) && !faltando.contains(nome))
            faltando << nome;
    }
    if (!faltando.isEmpty()) {
        r.mensagem = MensagemSalarioMinimoAusente(faltando);
        r.foco = CampoGeracao::Sair;
        return r;
    }
    QList<QDate> semUrv;

    for (QDate dv = primeiro; dv <= ultimo; dv = ProximoVencimento(dv, primeiro.day())) {
        ref = MesDeReferencia(dv, e.mesAnterior);
        if (auto it = porMes.constFind(ref); it != porMes.constEnd())
            sm = *it;
        double valor = Arredonda(Guardado(Estendido(sm) * quantidade));
        // Minimum wages of March to June 1994 are in URV: the entry takes the URV of its due date.
        if (ref >= QDate(1994, 3, 1) && ref <= QDate(1994, 6, 30) && dv <= QDate(1994, 6, 30)) {
            if (auto u = d.urv.constFind(dv); u != d.urv.constEnd())
                valor = valor * *u;
            else
                semUrv << dv;
        }
        // A reference month in the old currency paid in a month of the new one. A change dated on the reference
        // month's first day is already in that month's value, so only a change after it divides.
        if (e.mesAnterior && (dv > QDate(1994, 7, 31) || dv < QDate(1994, 3, 1))) {
            auto m = std::find_if(d.moedas.begin(), d.moedas.end(), [&](const MudancaMoeda& x) { return x.data > ref; });
            if (m != d.moedas.end() && m->data < dv && m->divisor != 1 && m->divisor != 0)
                valor = Arredonda(Guardado(Estendido(valor) / Estendido(m->divisor)));
        }
        r.parcelas.push_back({dv, valor, e.historico});
    }
    // An entry left in URV would be read as cruzeiros reais, about two thousand times too small: without every
    // URV day the series is not written at all, and the message names the days to register.
    if (!semUrv.isEmpty()) {
        r.parcelas.clear();
        r.mensagem = MensagemUrvAusente(semUrv);
        r.foco = CampoGeracao::Sair;
        return r;
    }
    r.ok = true;
    return r;
}

QString MensagemUrvAusente(const QList<QDate>& dias)
{
    QStringList datas;
    for (const QDate& dia : dias)
        datas << DateToStr(dia);
    if (datas.size() == 1)
        return QStringLiteral("URV não cadastrada para a data %1 !!\n"
                              "A tabela URV do programa não tem esse dia, e a parcela desse vencimento não pode ser "
                              "convertida; nenhuma parcela foi gravada.")
            .arg(datas[0]);
    const QString ultima = datas.takeLast();
    return QStringLiteral("URV não cadastrada para as datas %1 e %2 !!\n"
                          "A tabela URV do programa não tem esses dias, e as parcelas desses vencimentos não podem ser "
                          "convertidas; nenhuma parcela foi gravada.")
        .arg(datas.join(QStringLiteral(", ")), ultima);
}

ResultadoGeracao GeraParcelasFixas(const EntradaParcelasFixas& e)
{
    ResultadoGeracao r;
    if (!checaDatas(e.primeiroVencimento, e.ultimoVencimento, nullptr, r))
        return r;
    if (e.tabelaMinimoVazia) {
        r.mensagem = mensagemTabelaVazia();
        r.foco = CampoGeracao::Sair;
        return r;
    }
    // The amount is checked before anything is written.
    const std::optional<double> valor = e.valor;
    if (!valor) {
        r.mensagem = QStringLiteral("Valor da Parcela inválido !!");
        r.foco = CampoGeracao::Valor;
        return r;
    }
    if (*valor < 0) {
        r.mensagem = QStringLiteral("Valor da Parcela não pode ser negativo !!");
        r.foco = CampoGeracao::Valor;
        return r;
    }
    const QDate primeiro = *e.primeiroVencimento;
    const QDate ultimo = *e.ultimoVencimento;
    r.maximoProgresso = progresso(primeiro, ultimo);
    for (QDate dv = primeiro; dv <= ultimo; dv = ProximoVencimento(dv, primeiro.day())) {
        QString hist = e.gravaDataNoHistorico
                           ? FormatDateTime(QStringLiteral("dddd\",\"dd\" de \"mmmm\" de \"yyyy"), dv)
                           : e.historico.trimmed();   // the box's placeholder blank is not a history
        r.parcelas.push_back({dv, *valor, hist});
    }
    r.ok = true;
    return r;
}

} // namespace quintara
