/*
 * Checks how file names become paths and which names are refused. The static name check is driven
 * by a table of strings. The other lookups run against real temporary directories: two are search
 * paths, one is the writable directory, and one is never registered, so reaching it counts as an
 * escape. Refusals are judged twice, by the empty answer and by what was logged, so each log
 * capture is opened just before the calls it is meant to judge. The last tests cover the creation
 * of private directories and the default writable path, which depends on the environment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

using engine::FileUtils;

struct NameCase {
    std::string name;
    std::string resolved;  // empty: refused with one log line
};

class ResolveInDirectory : public testing::TestWithParam<NameCase> {};

TEST_P(ResolveInDirectory, StaysInsideOrRefuses) {
    testsupport::CapturedLog log;
    // Nothing here creates /assets/, so the expected answers follow from the text of the name
    // alone.
    std::string result = FileUtils::resolveInDirectory("/assets/", GetParam().name);
    EXPECT_EQ(result, GetParam().resolved);
    EXPECT_EQ(log.count(), GetParam().resolved.empty() ? 1u : 0u) << log.text();
}

// Empty and "." parts drop out, so "./fonts//a.ttf" becomes "fonts/a.ttf", and a name with nothing
// left is refused. Only a part that is exactly ".." is refused, so "..." and "..a" pass as
// ordinary names, while "a/../b" fails although it would end up inside. The two names with an
// embedded NUL need their explicit lengths, 7 and 11; built from the bare literal they would stop
// at the NUL and test only "a" and "ok.png".
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveInDirectory,
    testing::Values(NameCase{"bg_home_sd.png", "/assets/bg_home_sd.png"},
                    NameCase{"fonts/Helvetica-Bold.ttf", "/assets/fonts/Helvetica-Bold.ttf"},
                    NameCase{"./fonts//a.ttf", "/assets/fonts/a.ttf"}, NameCase{"a/./b/", "/assets/a/b"},
                    NameCase{"...", "/assets/..."}, NameCase{"..a/b..", "/assets/..a/b.."},
                    NameCase{"", ""}, NameCase{".", ""}, NameCase{"./", ""}, NameCase{"..", ""},
                    NameCase{"../settings.txt", ""}, NameCase{"fonts/../../etc/passwd", ""},
                    NameCase{"a/..", ""}, NameCase{"a/../b", ""}, NameCase{"/etc/passwd", ""},
                    NameCase{"//etc/passwd", ""}, NameCase{std::string("a\0/../x", 7), ""},
                    NameCase{std::string("ok.png\0.txt", 11), ""}));

class FileUtilsDirs : public testing::Test {
protected:
    // both.txt exists in both search paths with different text, so its contents show which
    // directory answered.
    void SetUp() override {
        assets.write("bg_home_sd.png", "png");
        assets.write("fonts/Helvetica-Bold.ttf", "font");
        assets.write("both.txt", "from assets");
        extra.write("both.txt", "from extra");
        extra.write("only_extra.txt", "extra");
        outside.write("secret.txt", "secret");
        files.setSearchPaths({assets.path(), extra.path()});
        files.setWritablePath(writable.path());
    }

    // The outside directory is never passed to the FileUtils object; tests reach it only through
    // hostile names and links.
    testsupport::TempDir assets, extra, writable, outside;
    FileUtils files;
};

TEST_F(FileUtilsDirs, SearchesTheAssetDirectoryFirst) {
    EXPECT_EQ(files.fullPathForFilename("both.txt"), assets.file("both.txt"));
    EXPECT_EQ(files.getStringFromFile("both.txt"), "from assets");
    EXPECT_EQ(files.fullPathForFilename("only_extra.txt"), extra.file("only_extra.txt"));
    EXPECT_EQ(files.getStringFromFile("fonts/Helvetica-Bold.ttf"), "font");
    EXPECT_EQ(files.getDataFromFile("bg_home_sd.png"), (std::vector<std::uint8_t>{'p', 'n', 'g'}));
    // The directory is already in the list, behind the assets, and passing true must move it
    // ahead. both.txt was looked up just before, so an answer remembered from then would show as
    // "from assets".
    files.addSearchPath(extra.path(), true);
    EXPECT_EQ(files.getStringFromFile("both.txt"), "from extra");
}

TEST_F(FileUtilsDirs, MissingFilesAndDirectoriesAreNotFound) {
    testsupport::CapturedLog log;
    EXPECT_EQ(files.fullPathForFilename("nothere.png"), "");
    // The name exists in the assets, but as a directory, and that does not count as a file.
    EXPECT_FALSE(files.isFileExist("fonts"));
    EXPECT_FALSE(files.isFileExist("crosspromo.png"));
    EXPECT_EQ(log.count(), 0u) << "probing for a file is quiet: " << log.text();
    EXPECT_EQ(files.getStringFromFile("nothere.png"), "");
    // The count runs from the start of the test, so 1 means that only the failed read logged and
    // the three probes did not.
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(FileUtilsDirs, NamesThatWouldLeaveTheirDirectoryAreRefused) {
    // Climbs one level and enters the outside directory by its own name, so it leads to a real
    // file if the temporary directories share a parent.
    std::string escape = "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
    // In order: a relative climb, an absolute path to an unregistered directory, a ".." that would
    // stay inside, an absolute path that begins with the writable directory and then climbs out,
    // and a system file. The fourth would pass a plain prefix comparison.
    for (const std::string& name : {escape, outside.file("secret.txt"), std::string("fonts/../both.txt"),
                                    writable.path() + "/../" + std::filesystem::path(outside.path()).filename().string() +
                                        "/secret.txt",
                                    std::string("/etc/passwd")}) {
        testsupport::CapturedLog log;
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
        EXPECT_EQ(log.count(), 1u) << name << "\n" << log.text();
        // Comes after the count, so whatever this read logs does not disturb the expected single
        // line.
        EXPECT_EQ(files.getStringFromFile(name), "") << name;
    }
}

TEST_F(FileUtilsDirs, AbsolutePathsInsideTheKnownDirectoriesAreAccepted) {
    std::string title = writable.write("title.txt", "Cross promo\nsecond line");
    // The writable path ends with a separator, so a name can be appended directly.
    EXPECT_TRUE(files.isFileExist(files.getWritablePath() + "title.txt"));
    EXPECT_EQ(files.getStringFromFile(files.getWritablePath() + "title.txt"), "Cross promo\nsecond line");
    EXPECT_EQ(files.fullPathForFilename(title), title);
    // Absolute paths are tidied like relative ones: "//" and "/./" collapse in the answer.
    EXPECT_EQ(files.fullPathForFilename(assets.path() + "//fonts/./Helvetica-Bold.ttf"),
              assets.file("fonts/Helvetica-Bold.ttf"));
    // The writable directory is not a search path for relative names.
    EXPECT_FALSE(files.isFileExist("title.txt"));
}

TEST_F(FileUtilsDirs, SymbolicLinksAreJudgedByWhereTheyLead) {
    namespace fs = std::filesystem;
    fs::create_symlink(outside.file("secret.txt"), assets.file("escape.txt"));
    // Here the link is a parent directory and the last part is a regular file, so checking only
    // the last part for a link would miss it.
    fs::create_directory_symlink(outside.path(), assets.file("elsewhere"));
    fs::create_symlink(outside.file("secret.txt"), writable.file("photo.png"));
    fs::create_symlink(assets.file("both.txt"), assets.file("alias.txt"));
    // Crosses from one search path into another, which is allowed because the target is still in a
    // registered directory.
    fs::create_symlink(extra.file("only_extra.txt"), assets.file("to_extra.txt"));

    const char* refused[] = {"escape.txt", "elsewhere/secret.txt"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        testsupport::CapturedLog log;
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_EQ(files.getStringFromFile(name), "");
        // Looks for the text and not for a count, since two calls were made on the same name.
        EXPECT_TRUE(log.contains("leads outside")) << log.text();
    }
    {
        testsupport::CapturedLog log;
        EXPECT_EQ(files.fullPathForFilename(files.getWritablePath() + "photo.png"), "");
        EXPECT_TRUE(log.contains("leads outside")) << log.text();
        EXPECT_EQ(files.fullPathForFilename(assets.file("escape.txt")), "") << "by absolute path too";
    }
    testsupport::CapturedLog log;
    EXPECT_EQ(files.getStringFromFile("alias.txt"), "from assets");
    EXPECT_EQ(files.getStringFromFile("to_extra.txt"), "extra") << "another search path is inside the roots";
    EXPECT_EQ(log.count(), 0u) << log.text();
}

TEST(FileUtilsPrivateDirectory, IsThisUsersAloneOrAFreshOneIsMade) {
    namespace fs = std::filesystem;
    testsupport::TempDir base, victim;
    auto isPrivate = [](const std::string& path) {
        struct stat info {};
        // lstat does not follow a link, so a link to a good directory fails S_ISDIR. The mask 077
        // covers group and others: 0700 leaves 0 and passes, 0755 leaves 055 and fails.
        return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
               (info.st_mode & 077) == 0;
    };
    testsupport::CapturedLog log;
    const std::string fresh = base.file("gobbleton-1000");
    EXPECT_EQ(FileUtils::privateDirectory(fresh), fresh + "/");
    EXPECT_TRUE(isPrivate(fresh));
    EXPECT_EQ(FileUtils::privateDirectory(fresh), fresh + "/") << "made before: kept";
    EXPECT_EQ(log.count(), 0u) << log.text();

    const std::string planted = base.file("planted");
    fs::create_directory_symlink(victim.path(), planted);
    const std::string open = base.file("open");
    fs::create_directory(open);
    // Set separately because the umask would trim the mode given at creation.
    fs::permissions(open, fs::perms::all);
    std::vector<std::string> unsafe{planted, open};
    // Giving a directory to another user needs root, so this case is added only then.
    if (::getuid() == 0) {
        const std::string foreign = base.file("foreign");
        fs::create_directory(foreign);
        fs::permissions(foreign, fs::perms::owner_all);
        ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);
        unsafe.push_back(foreign);
    }
    for (const std::string& path : unsafe) {
        SCOPED_TRACE(path);
        log.clear();
        std::string answer = FileUtils::privateDirectory(path);
        ASSERT_FALSE(answer.empty());
        EXPECT_NE(answer, path + "/");
        // rfind from position 0 is a prefix test: the replacement is a sibling named after the
        // refused path plus "-" and more.
        EXPECT_EQ(answer.rfind(path + "-", 0), 0u) << answer;
        // The final slash is cut off because lstat on "link/" would follow the link and hide it.
        EXPECT_TRUE(isPrivate(answer.substr(0, answer.size() - 1)));
        EXPECT_EQ(log.count(), 1u) << log.text();
    }
    EXPECT_TRUE(fs::is_empty(victim.path())) << "nothing was made through the planted link";
}

TEST_F(FileUtilsDirs, WritablePathEndsWithASeparatorAndIsCreatedOnDemand) {
    // Two levels are missing, so the parent has to be created too. Setting the path creates
    // nothing; asking for it does.
    std::string nested = writable.path() + "/deeper/still";
    files.setWritablePath(nested);
    EXPECT_FALSE(std::filesystem::exists(nested));
    EXPECT_EQ(files.getWritablePath(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

// Sets or unsets an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Not copied, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileUtilsWritable, DefaultsToTheXdgDataDirectoryThenHome) {
    testsupport::TempDir dir;
    {
        ScopedEnv data("XDG_DATA_HOME", dir.path().c_str());
        FileUtils files;
        EXPECT_EQ(files.getWritablePath(), dir.path() + "/gobbleton/");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/gobbleton"));
    }
    {
        // A relative value counts as unset, so the answer falls back to .local/share under HOME.
        ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", dir.path().c_str());
        FileUtils files;
        EXPECT_EQ(files.getWritablePath(), dir.path() + "/.local/share/gobbleton/");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/.local/share/gobbleton"));
    }
}

}  // namespace
