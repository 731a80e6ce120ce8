/*
 * Builds a throwaway tree of checkout, prefix and override folders and checks which resource roots
 * are chosen for a program run from each place. An override outranks the rest, a program in the
 * build folder uses that build's two roots, an installed one uses the share folder beside its bin
 * folder, and the configured install folder serves the remaining cases. A failed override or build
 * folder ends in an error and does not fall through. The tests take a Location from location(),
 * change a field where needed and pass it to ResourceBundle.
 */
#include "Platform/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

// A checkout with its build folder, an installed prefix, the same prefix moved elsewhere and the
// compiled-in install folder, each with a resource of the same name so that a wrong root shows.
class ResourceBundleRoots : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The bin folders get no resource; they only stand for places a program can run from.
        for (const QString& folder : {QStringLiteral("checkout/build/bin"), QStringLiteral("checkout/build/Resources"),
                                      QStringLiteral("checkout/Resources"), QStringLiteral("prefix/bin"),
                                      QStringLiteral("prefix/share/mewtide/Resources"), QStringLiteral("moved/bin"),
                                      QStringLiteral("moved/share/mewtide/Resources"),
                                      QStringLiteral("configured/share/mewtide/Resources"),
                                      QStringLiteral("override")})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(folder));
        for (const QString& root : {QStringLiteral("checkout/build/Resources"), QStringLiteral("checkout/Resources"),
                                    QStringLiteral("prefix/share/mewtide/Resources"),
                                    QStringLiteral("moved/share/mewtide/Resources"),
                                    QStringLiteral("configured/share/mewtide/Resources"), QStringLiteral("override")}) {
            // Opening for writing is enough to create the file. It stays empty, since only its
            // path is compared, and its folder must exist already because QFile makes none.
            QFile file(at(root) + QStringLiteral("/cat.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QString at(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
    // Resolves links, as the temporary folder may lie behind one and the roots are compared as
    // exact text. The result is empty for a folder that does not exist, so use this for existing
    // folders only.
    QString canonical(const QString& relative) const { return QDir(at(relative)).canonicalPath(); }

    ResourceBundle::Location location(const QString& executableFolder) const {
        ResourceBundle::Location location;
        // An empty name stays empty to mean that the executable is unknown; at() would turn it
        // into the temporary folder itself.
        location.executableFolder = executableFolder.isEmpty() ? QString() : at(executableFolder);
        location.buildFolder = at(QStringLiteral("checkout/build"));
        location.generatedResources = at(QStringLiteral("checkout/build/Resources"));
        location.sourceResources = at(QStringLiteral("checkout/Resources"));
        // Points to a prefix of its own, so that a root found beside the program can be told from
        // this fallback.
        location.installedResources = at(QStringLiteral("configured/share/mewtide/Resources"));
        return location;
    }

    QTemporaryDir dir_;
};

TEST_F(ResourceBundleRoots, SearchesOnlyTheRootsOfWhereTheProgramRuns) {
    struct Case {
        const char* rule;
        QString executableFolder;
        QString override;
        QStringList roots;
    };
    // The override is a colon-separated list, from which the missing folder drops out. The program
    // in checkout stands one level above the build folder, so it does not count as run from it,
    // and no share folder lies beside checkout; that leaves the configured folder.
    const Case cases[] = {
        {"the override wins, even in the build folder", QStringLiteral("checkout/build/bin"),
         at(QStringLiteral("override")) + QStringLiteral(":") + at(QStringLiteral("missing")),
         {canonical(QStringLiteral("override"))}},
        {"run from its build folder: generated, then hand-made", QStringLiteral("checkout/build/bin"), QString(),
         {canonical(QStringLiteral("checkout/build/Resources")), canonical(QStringLiteral("checkout/Resources"))}},
        {"installed with the checkout present: the prefix only", QStringLiteral("prefix/bin"), QString(),
         {canonical(QStringLiteral("prefix/share/mewtide/Resources"))}},
        {"a moved prefix: its own share folder", QStringLiteral("moved/bin"), QString(),
         {canonical(QStringLiteral("moved/share/mewtide/Resources"))}},
        {"a program outside any prefix: the configured install folder", QStringLiteral("checkout"), QString(),
         {canonical(QStringLiteral("configured/share/mewtide/Resources"))}},
        {"no executable known: the configured install folder", QString(), QString(),
         {canonical(QStringLiteral("configured/share/mewtide/Resources"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto where = location(c.executableFolder);
        where.override = c.override;
        const auto bundle = ResourceBundle::locate(where);
        ASSERT_TRUE(bundle.has_value());
        // Order matters: for a build, the generated root precedes the hand-made one.
        EXPECT_EQ(bundle->roots(), c.roots);
        // With two roots that both hold cat.json, the first must win; in the build case that is
        // the copy in checkout/build/Resources.
        EXPECT_EQ(bundle->path(QStringLiteral("cat.json")), c.roots.front() + QStringLiteral("/cat.json"));
    }
}

TEST_F(ResourceBundleRoots, AnInstalledProgramDoesNotTakeAFileMissingFromItsPrefixFromTheCheckout) {
    QFile onlyInCheckout(at(QStringLiteral("checkout/Resources/only-here.svg")));
    ASSERT_TRUE(onlyInCheckout.open(QIODevice::WriteOnly));
    onlyInCheckout.close();
    const auto installed = ResourceBundle::locate(location(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(installed.has_value());
    // A file found in no root gives an empty path, while locate() itself still succeeds.
    EXPECT_EQ(installed->path(QStringLiteral("only-here.svg")), QString());
    const auto built = ResourceBundle::locate(location(QStringLiteral("checkout/build/bin")));
    ASSERT_TRUE(built.has_value());
    // The generated root lacks this file, so the lookup goes on to the second root.
    EXPECT_EQ(built->path(QStringLiteral("only-here.svg")), canonical(QStringLiteral("checkout/Resources")) +
                                                                 QStringLiteral("/only-here.svg"));
}

TEST_F(ResourceBundleRoots, NothingFoundIsAnError) {
    struct Case {
        const char* rule;
        ResourceBundle::Location where;
    };
    // No share folder lies beside checkout, so the install folder is the last resort, and here it
    // does not exist.
    auto installedNowhere = location(QStringLiteral("checkout"));
    installedNowhere.installedResources = at(QStringLiteral("nowhere"));
    // The configured install folder still exists in this case, so the error shows that a program
    // in its build folder does not fall back to it.
    auto buildWithoutResources = location(QStringLiteral("checkout/build/bin"));
    buildWithoutResources.generatedResources = at(QStringLiteral("nowhere"));
    buildWithoutResources.sourceResources = at(QStringLiteral("nowhere-either"));
    // The prefix's own resources and the configured ones both exist, yet the override's failure
    // must stand.
    auto overrideToNothing = location(QStringLiteral("prefix/bin"));
    overrideToNothing.override = at(QStringLiteral("nowhere"));
    const Case cases[] = {
        {"no prefix and no install folder", installedNowhere},
        {"a build folder without its resources", buildWithoutResources},
        {"an override naming no folder does not fall back", overrideToNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto bundle = ResourceBundle::locate(c.where);
        ASSERT_FALSE(bundle.has_value());
        EXPECT_EQ(bundle.error(), ResourceBundleError::notFound);
    }
}

TEST_F(ResourceBundleRoots, AnInstalledCopyIsOneBesideItsPrefixsShareFolderWhereverThePrefixLies) {
    struct Case {
        const char* rule;
        QString executableFolder;
        bool installed;
    };
    // The moved prefix counts although installedResources lies elsewhere, so the program's
    // surroundings decide. The last two cases give false even though locate() finds the configured
    // folder for them: having resources to use is not the same as being installed.
    const Case cases[] = {
        {"the configured prefix", QStringLiteral("prefix/bin"), true},
        {"a moved prefix, as the package's /usr is for a build configured elsewhere", QStringLiteral("moved/bin"), true},
        {"its build folder", QStringLiteral("checkout/build/bin"), false},
        {"outside any prefix", QStringLiteral("checkout"), false},
        {"no executable known", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ResourceBundle::runsInstalled(location(c.executableFolder)), c.installed);
    }
}
