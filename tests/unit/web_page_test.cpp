// packer web: the page that carries a quiz for the web player, its policy,
// and what it puts into the player's file system, read back as the page
// reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "packer_commands.h"
#include "quiz/byte_source.h"
#include "quiz/container.h"
#include "quiz/media_table.h"
#include "quiz/quiz_loader.h"
#include "web_encoding.h"
#include "web_page.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

std::string hex(const std::array<std::uint8_t, 32>& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string unbase64(std::string_view text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=') break;
        bits = bits << 6 | static_cast<std::uint32_t>(alphabet.find(c));
        if ((count += 6) >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

// The text of the page's element that begins with `start`.
std::string element_text(const std::string& page, const std::string& start) {
    const std::size_t at = page.find(start);
    if (at == std::string::npos) return {};
    const std::size_t from = page.find('>', at) + 1;
    return page.substr(from, page.find("</script>", from) - from);
}

// The files that the page puts into the player's file system, by path.
std::map<std::string, std::string> page_files(const std::string& page) {
    const auto manifest = nlohmann::json::parse(element_text(page, "<script type=\"application/json\""));
    const std::string payload = unbase64(element_text(page, "<script type=\"application/octet-stream\""));
    std::map<std::string, std::string> files;
    std::size_t offset = 0;
    for (const auto& file : manifest["files"]) {
        const std::size_t size = file["size"];
        files[file["path"]] = payload.substr(offset, size);
        offset += size;
    }
    EXPECT_EQ(offset, payload.size());
    return files;
}

const std::string page_template =
    "<html><head><!--kz:csp--><title><!--kz:title--></title></head><body>"
    "<script>let a = 1;</script><!--kz:quiz--><script>\nlet b = 2;\n</script></body></html>";

TEST(WebEncoding, GivesThePublishedSha256DigestsAndBase64Forms) {
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(sha256(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Around the edge where the padding takes a second block.
    EXPECT_EQ(hex(sha256(std::string(55, 'a'))), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(hex(sha256(std::string(56, 'a'))), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(hex(sha256(std::string(64, 'a'))), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    const std::pair<const char*, const char*> forms[] = {{"", ""},         {"f", "Zg=="},     {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [bytes, form] : forms) EXPECT_EQ(base64(bytes), form) << bytes;
}

TEST(WebPage, CarriesTheFilesAndAllowsOnlyItsOwnScripts) {
    WebQuiz quiz;
    quiz.title = "Géo <b>&</b>";
    quiz.quiz_file = "/quiz/géo.exe";
    quiz.files = {{"/quiz/géo.exe", std::string("K&Z\0\x01\xff", 6)}, {"/quiz/Images/</script>.bmp", "BM"}};
    quiz.results_url = "https://ecole.example:8443/resultats?classe=5";
    const auto page = make_web_page(page_template, quiz);
    ASSERT_TRUE(page) << page.error();
    const std::string& html = page.value();

    EXPECT_NE(html.find("<title>Géo &lt;b&gt;&amp;&lt;/b&gt;</title>"), std::string::npos) << html;
    // The file names stay data: no element of the page ends inside them.
    EXPECT_EQ(html.find("</script>.bmp"), std::string::npos);
    const auto files = page_files(html);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("/quiz/géo.exe"), std::string("K&Z\0\x01\xff", 6));
    EXPECT_EQ(files.at("/quiz/Images/</script>.bmp"), "BM");

    const std::string marker = "http-equiv=\"Content-Security-Policy\" content=\"";
    const std::size_t at = html.find(marker) + marker.size();
    // The attribute as the browser reads it.
    std::string policy = html.substr(at, html.find('"', at) - at);
    for (std::size_t quote = policy.find("&#39;"); quote != std::string::npos; quote = policy.find("&#39;"))
        policy.replace(quote, 5, "'");
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(policy.find(csp_hash_source("let a = 1;")), std::string::npos);
    EXPECT_NE(policy.find(csp_hash_source("\nlet b = 2;\n")), std::string::npos);
    EXPECT_NE(policy.find("connect-src data: https://ecole.example:8443;"), std::string::npos) << policy;
}

TEST(WebPage, RefusesATemplateThatIsNotThePlayers) {
    WebQuiz quiz;
    quiz.quiz_file = "/quiz/q.exe";
    for (const std::string& broken : {std::string("<html></html>"), std::string("<!--kz:csp--><!--kz:title-->"),
                                      std::string("<!--kz:csp--><!--kz:title--><!--kz:quiz-->")})
        EXPECT_FALSE(make_web_page(broken, quiz)) << broken;
}

TEST(WebPage, SendsResultsOnlyToAPlainHttpAddress) {
    const std::pair<const char*, const char*> accepted[] = {
        {"http://127.0.0.1:8080/resultats", "http://127.0.0.1:8080"},
        {"https://ecole.example", "https://ecole.example"},
        {"https://ecole.example?x=1", "https://ecole.example"},
    };
    for (const auto& [url, origin] : accepted) {
        const auto found = results_origin(url);
        ASSERT_TRUE(found) << url;
        EXPECT_EQ(found.value(), origin);
    }
    for (const char* refused : {"ftp://ecole.example/", "javascript:alert(1)", "https://", "https://a b.example/",
                                "https://user:secret@ecole.example/", "https://ecole.example/'; script-src *",
                                "https://ecole.example/\"x"})
        EXPECT_FALSE(results_origin(refused)) << refused;
}

class PackerWebTest : public ::testing::Test {
protected:
    PackerWebTest() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("web_page_test_" + std::to_string(random()));
        fs::create_directories(folder_ / "media");
        EXPECT_TRUE(write_whole_file(folder_ / "player.html", page_template));
    }
    ~PackerWebTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    int packer(std::vector<std::string> args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int code = run_packer(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    fs::path folder_;
};

// A quiz of one question whose media lie beside it (not embedded): the page
// holds the quiz file and the files in their folders, and the quiz loads
// from the page's copy as the runner loads its own file.
TEST_F(PackerWebTest, PutsTheQuizAndItsFoldersOfMediaIntoThePage) {
    ASSERT_TRUE(write_whole_file(folder_ / "media" / "carte.bmp", "BM-carte"));
    ASSERT_TRUE(write_whole_file(folder_ / "media" / "cloche.wav", "RIFF\x04\x00\x00\x00WAVE"));
    ASSERT_TRUE(write_whole_file(folder_ / "quiz.json", R"({"quiz_name": "Carte", "media_embedded": 0,
        "themes": [{"name": "Lieux", "questions": [{"question": {"media": 1}, "answer": "France"}]}],
        "media": [{"id": 1, "kind": "image", "file": "media/carte.bmp"},
                  {"id": 2, "kind": "sound", "file": "media/cloche.wav"}]})"));
    std::string out, err;
    ASSERT_EQ(packer({"web", (folder_ / "quiz.json").string(), "--player", (folder_ / "player.html").string(),
                      "-o", (folder_ / "carte.html").string()},
                     out, err),
              packer_done)
        << err;
    EXPECT_NE(out.find("made "), std::string::npos) << out;

    const auto files = page_files(*read_whole_file(folder_ / "carte.html"));
    ASSERT_TRUE(files.count("/quiz/quiz.exe"));
    EXPECT_EQ(files.at("/quiz/Images/carte.bmp"), "BM-carte");
    EXPECT_EQ(files.at("/quiz/Sons/cloche.wav").substr(0, 4), "RIFF");
    const MemorySource quiz(files.at("/quiz/quiz.exe"));
    const auto container = check_container(quiz);
    ASSERT_TRUE(container);
    const auto model = load_quiz(quiz, *container);
    ASSERT_TRUE(model);
    EXPECT_EQ(model.value().quiz_name, "Carte");
    EXPECT_EQ(model.value().themes.at(0).questions.at(0).answer, "France");
}

// MIDI music, which browsers do not play, is rendered to audio under the
// name the player looks it up by; a piece that cannot be rendered is said.
TEST_F(PackerWebTest, RendersTheQuizsMusicOrSaysWhyItWillNotPlay) {
    // A MIDI file of one note: header, then a track of note on, note off, end.
    const std::string note("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0d\0\x90\x3c\x64\x60\x80\x3c\0\0\xff\x2f\0", 35);
    ASSERT_TRUE(write_whole_file(folder_ / "media" / "note.mid", note));
    ASSERT_TRUE(write_whole_file(folder_ / "media" / "faux.mid", "MThd, mais rien d'autre"));
    ASSERT_TRUE(write_whole_file(folder_ / "quiz.json", R"({"quiz_name": "Musique",
        "themes": [{"name": "Sons", "questions": [{"question": {"media": 1}, "answer": "do"}]}],
        "media": [{"id": 1, "kind": "music", "file": "media/note.mid"},
                  {"id": 2, "kind": "music", "file": "media/faux.mid"}]})"));
    std::string out, err;
    ASSERT_EQ(packer({"web", (folder_ / "quiz.json").string(), "--player", (folder_ / "player.html").string(),
                      "-o", (folder_ / "musique.html").string()},
                     out, err),
              packer_done)
        << err;
    const auto files = page_files(*read_whole_file(folder_ / "musique.html"));
    const std::string rendering = std::string(renderings_folder) + "/" + rendered_music_name(note);
    ASSERT_TRUE(files.count(rendering)) << out << err;
    const std::string& mp3 = files.at(rendering);
    EXPECT_TRUE(mp3.starts_with("ID3") || (mp3.size() > 2 && static_cast<unsigned char>(mp3[0]) == 0xFF)) << mp3.size();
    EXPECT_NE(out.find("1 of 2 music pieces rendered"), std::string::npos) << out;
    EXPECT_NE(err.find("media[1] (faux.mid): not rendered, it will not play in the page: it is not a MIDI file"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace kz
