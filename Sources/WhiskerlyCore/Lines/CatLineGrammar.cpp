/*
 * Corrects "1 sips" to "1 sip" by running one regular expression per counted noun over a copy of
 * the line. The patterns are built from CatLineGrammar::singulars on the first call and then
 * shared, so a new noun needs only a new pair in that table.
 */
#include "Lines/CatLineGrammar.h"

#include <QRegularExpression>
#include <vector>

namespace whiskerly {

namespace {

struct GrammarMend {
    QRegularExpression pattern;
    QString replacement;
};

const std::vector<GrammarMend>& grammarMends() {
    static const std::vector<GrammarMend> mends = [] {
        std::vector<GrammarMend> built;
        // The lookbehind refuses a 1 that ends a longer number, so "21 sips" stays; \b keeps a
        // longer word that merely begins with the plural from matching.
        for (const auto& [plural, singular] : CatLineGrammar::singulars)
            built.push_back(
                {QRegularExpression(QStringLiteral("(?<![0-9])1 ") +
                                    QRegularExpression::escape(QString::fromLatin1(plural)) + QStringLiteral("\\b")),
                 QStringLiteral("1 ") + QString::fromLatin1(singular)});
        for (auto& mend : built) mend.pattern.optimize();  // compiled once, before any thread shares it
        return built;
    }();
    return mends;
}

}  // namespace

QString CatLineGrammar::mendCounts(const QString& line) {
    QString mended = line;
    for (const auto& mend : grammarMends()) mended.replace(mend.pattern, mend.replacement);
    return mended;
}

}  // namespace whiskerly
