// Throughput of the XML tokenizer and of the configuration reader on a large generated
// configuration, beside a SAX parse of the same bytes with libexpat as the yardstick.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "config/yxml.h"
#include "worker/runtimedata.h"

namespace {

// 1,000 network items, each with options, two profiles with conditions and three sections of
// settings: a few megabytes in the shape of a real configuration.
const std::string& configuration()
{
    // Built once, on the first call, and shared by every benchmark here, so all of them work on
    // identical bytes. Each benchmark fetches it before its timing loop, which keeps the
    // generation out of the measured time.
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents>\n<content>\n"
                        "<network version=\"1\" gui_flags=\"3\" enforce_https_scv=\"true\">\n"
                        "  <name>Organisation &amp;amp; Guests</name>\n"
                        "  <server_address>https://config.example.test/server</server_address>\n"
                        "  <contact><name>Help Desk</name><email>help@example.test</email>"
                        "<phone>+1 555 0100</phone></contact>\n"
                        "  <options><option id=\"1\">on</option><option id=\"2\">off</option></options>\n"
                        "  <network_items>\n";
        for (int i = 0; i < 1000; ++i) {
            const std::string n = std::to_string(i);
            // Only item 0 is marked as the default. The doubled escape in the name is deliberate
            // input: one round of XML decoding turns "&amp;amp;" into "&amp;", so an entity is
            // still left in the text that the parser delivers.
            t += "    <network_item is_default=\"" + std::string(i == 0 ? "true" : "false") +
                 "\" login_style=\"2\" completion_behavior=\"1\" dhcp_wait=\"15\" is_hidden=\"false\">\n"
                 "      <name>Network " + n + " &amp;amp; friends</name>\n"
                 "      <description>Secure wireless network number " + n + " for staff</description>\n"
                 "      <username_description>Your user name</username_description>\n"
                 "      <default_domain>CORP</default_domain>\n"
                 "      <message>Welcome to network " + n + ".  Please enter your credentials.</message>\n"
                 "      <options><option id=\"10\">" + n + "</option></options>\n"
                 "      <profiles>\n";
            for (int p = 0; p < 2; ++p) {
                t += "        <profile pre_runas=\"false\" post_runas=\"false\">\n"
                     "          <name>Profile " + std::to_string(p) + "</name>\n"
                     "          <success_text>You are connected.</success_text>\n"
                     "          <conditions><condition key=\"OS\" operator=\"EQ\">Linux</condition>"
                     "<condition key=\"TYPE\" operator=\"EQ\">2</condition></conditions>\n"
                     "          <sections>\n";
                for (int s = 0; s < 3; ++s) {
                    t += "            <section id=\"" + std::to_string(s) + "\">\n";
                    for (int k = 0; k < 3; ++k) {
                        // The ids run 40010 to 40012, 40020 to 40022 and 40030 to 40032 over the
                        // three sections; section 2, setting 1 gets 40031. They repeat in every
                        // profile, which makes 1000 * 2 * 3 * 3 = 18,000 settings in all.
                        t += "              <setting id=\"" + std::to_string(40010 + s * 10 + k) +
                             "\" is_required=\"true\" can_auto_fix=\"true\" operator=\"eq\">\n"
                             "                <incorrect_text>Setting " + std::to_string(k) +
                             " is not right</incorrect_text>\n"
                             "                <required_value>Corp-Wifi-" + n + "</required_value>\n"
                             "                <additional_value>PEAP &amp;lt;MSCHAPv2&amp;gt;</additional_value>\n"
                             "              </setting>\n";
                    }
                    t += "            </section>\n";
                }
                t += "          </sections>\n        </profile>\n";
            }
            t += "      </profiles>\n    </network_item>\n";
        }
        t += "  </network_items>\n</network>\n</content>\n<checksum>0123456789abcdef</checksum>\n</contents>\n";
        return t;
    }();
    return text;
}

// Feeds the document to the tokenizer one character at a time and only counts what comes back, so
// this is the floor for any reader built on it.
void BM_YxmlTokenize(benchmark::State& state)
{
    const std::string& doc = configuration();
    // The tokenizer works in this caller-supplied buffer. It is allocated once, outside the loop,
    // and yxml_init() starts afresh on it in each iteration.
    std::vector<char> stack(YXML_DEFAULT_STACK_SIZE);
    for (auto _ : state) {
        yxml_parser p;
        yxml_init(&p, stack.data(), stack.size());
        size_t tokens = 0;
        for (char c : doc) {
            // The cast keeps bytes from 0x80 up from turning negative where char is signed. A
            // negative result is an error, yxml_none means that the character completed nothing,
            // and other results are tokens.
            int r = yxml_parse(&p, static_cast<unsigned char>(c));
            if (r < 0) {
                state.SkipWithError("tokenizer error");
                return;
            }
            // The comparison adds 0 or 1, so a character counts as one token at most.
            tokens += r != yxml_none;
        }
        benchmark::DoNotOptimize(tokens);
    }
    // Reporting bytes rather than iterations gives a rate that can be compared directly with the
    // other benchmarks on the same document.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_YxmlTokenize)->Unit(benchmark::kMillisecond);

// Counting handlers: the least a SAX user does.
struct Counts {
    // Counts start tags, end tags and attributes together: <option id="1">on</option> adds 2 at
    // its start and 1 at its end.
    size_t elements = 0;
    size_t textBytes = 0;
};

void XMLCALL countStart(void* data, const XML_Char*, const XML_Char** attributes)
{
    Counts* counts = static_cast<Counts*>(data);
    ++counts->elements;
    // Expat passes names and values alternately in one array that ends with a null pointer, hence
    // the step of two.
    for (const XML_Char** a = attributes; *a; a += 2)
        ++counts->elements;
}

void XMLCALL countEnd(void* data, const XML_Char*)
{
    ++static_cast<Counts*>(data)->elements;
}

// The text is not null-terminated, so its length must come from the argument. One run of text may
// arrive in several calls, which does not matter to a sum.
void XMLCALL countText(void* data, const XML_Char*, int length)
{
    static_cast<Counts*>(data)->textBytes += static_cast<size_t>(length);
}

void BM_ExpatSax(benchmark::State& state)
{
    const std::string& doc = configuration();
    for (auto _ : state) {
        // An expat parser takes no more input after its final buffer, so each iteration creates
        // and frees its own, and that cost is part of the measured time.
        XML_Parser parser = XML_ParserCreate(nullptr);
        Counts counts;
        XML_SetUserData(parser, &counts);
        XML_SetElementHandler(parser, countStart, countEnd);
        XML_SetCharacterDataHandler(parser, countText);
        // The last argument marks this buffer as the final one, so expat also reports a document
        // that ends too early. The length parameter is an int, which the few megabytes generated
        // here fit.
        if (XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1) != XML_STATUS_OK) {
            XML_ParserFree(parser);
            state.SkipWithError("expat error");
            return;
        }
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ExpatSax)->Unit(benchmark::kMillisecond);

// What a tree builder on expat does at least: every name, attribute and text copied into
// strings, with a stack of open names. The yardstick for the reader below.
struct Copies {
    std::vector<std::string> open;
    std::string text;
    std::string attribute;
    size_t bytes = 0;
};

void XMLCALL copyStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Copies* c = static_cast<Copies*>(data);
    c->open.emplace_back(name);
    // Emptied at each start tag, so that at the end tag of an element without children the buffer
    // holds that element's text alone.
    c->text.clear();
    for (const XML_Char** a = attributes; *a; a += 2) {
        std::string attributeName(a[0]);
        // The value goes into a reused buffer while the name gets a new string each time. Both are
        // counted here, so id="1" adds 2 + 1 = 3 bytes; the element's own name is counted in
        // copyEnd().
        c->attribute.assign(a[1]);
        c->bytes += attributeName.size() + c->attribute.size();
    }
}

void XMLCALL copyEnd(void* data, const XML_Char*)
{
    Copies* c = static_cast<Copies*>(data);
    // The copy stands for the value a tree builder would keep. <name>Profile 0</name> adds 9 bytes
    // of text and 4 of name. back() is valid because expat reports an end tag only for an element
    // whose start it has reported.
    std::string value = c->text;
    c->bytes += value.size() + c->open.back().size();
    c->open.pop_back();
}

void XMLCALL copyText(void* data, const XML_Char* text, int length)
{
    // Appends because expat may split one text into several calls, for example around an entity
    // such as &amp;.
    static_cast<Copies*>(data)->text.append(text, static_cast<size_t>(length));
}

void BM_ExpatSaxStrings(benchmark::State& state)
{
    const std::string& doc = configuration();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        // Created anew in each iteration, so no string or vector capacity carries over and the
        // allocations are timed every time.
        Copies copies;
        XML_SetUserData(parser, &copies);
        XML_SetElementHandler(parser, copyStart, copyEnd);
        XML_SetCharacterDataHandler(parser, copyText);
        if (XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1) != XML_STATUS_OK) {
            XML_ParserFree(parser);
            state.SkipWithError("expat error");
            return;
        }
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(copies.bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ExpatSaxStrings)->Unit(benchmark::kMillisecond);

// The whole reader: tokenizer plus the configuration tree with every conversion.
void BM_ConfigParserTree(benchmark::State& state)
{
    const std::string& doc = configuration();
    for (auto _ : state) {
        nrv::ConfigParser parser(nullptr, "bench", "");
        if (!parser.parseBuffer(doc.data(), doc.size())) {
            state.SkipWithError("reader error");
            return;
        }
        // Ownership of the tree passes to root, which frees it at the end of the iteration, before
        // the parser is destroyed. Freeing the tree is therefore timed along with building it.
        std::unique_ptr<nrv::NetworkElement> root(parser.mConfigurationData);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ConfigParserTree)->Unit(benchmark::kMillisecond);

// The reader from a file, as the start-up phase runs it.
void BM_ConfigParserFile(benchmark::State& state)
{
    const std::string& doc = configuration();
    char path[] = "/tmp/nrv-xml-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    // The stream takes over the descriptor, so fclose() closes both. It also flushes, which must
    // happen before the parser opens the file by its path.
    FILE* out = fdopen(fd, "wb");
    std::fwrite(doc.data(), 1, doc.size(), out);
    std::fclose(out);
    // One session serves all iterations, so its construction is not timed.
    nrv::RuntimeData session;
    for (auto _ : state) {
        nrv::ConfigParser parser(&session, path, "");
        if (!parser.parseConfiguration()) {
            state.SkipWithError("reader error");
            // Leaves the loop instead of returning, so that the temporary file is still removed
            // below.
            break;
        }
        std::unique_ptr<nrv::NetworkElement> root(parser.mConfigurationData);
        benchmark::DoNotOptimize(root.get());
    }
    std::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ConfigParserFile)->Unit(benchmark::kMillisecond);

}  // namespace
