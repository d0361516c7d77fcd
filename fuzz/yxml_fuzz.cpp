// Feeds arbitrary bytes to the tokenizer and checks that every name and text it hands out
// stays inside the caller's stack and record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/yxml.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool insideStack(const yxml_parser& p, const char* name)
{
    const char* begin = reinterpret_cast<const char*>(p.name_stack);
    return name >= begin && name < begin + (p.stack_size ? p.stack_size : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks a stack size, so small stacks are exercised as well as the
    // readers' own 8192 bytes.
    size_t stackSize = YXML_DEFAULT_STACK_SIZE;
    if (size > 0 && data[0] < 32) {
        stackSize = data[0];
        ++data;
        --size;
    }
    std::vector<char> stack(stackSize ? stackSize : 1);
    yxml_parser p;
    yxml_init(&p, stackSize ? stack.data() : nullptr, stackSize);

    for (size_t i = 0; i < size; ++i) {
        int r = yxml_parse(&p, data[i]);
        check(r >= yxml_error_eof && r <= yxml_pi_end);
        if (r < 0)
            break;
        check(p.stack_size == 0 || p.stack_length < p.stack_size);
        check(insideStack(p, p.element_name) && insideStack(p, p.attribute_name) && insideStack(p, p.pi_target));
        check(std::memchr(p.token_data, 0, sizeof(p.token_data)) != nullptr || r == yxml_none);
        switch (r) {
        case yxml_element_start:
            check(std::strlen(p.element_name) > 0);
            break;
        case yxml_attribute_start:
        case yxml_attribute_end:
            check(std::strlen(p.attribute_name) > 0);
            break;
        case yxml_pi_start:
            check(std::strlen(p.pi_target) > 0);
            break;
        case yxml_content:
        case yxml_attribute_value:
        case yxml_pi_content:
            check(std::strlen(p.token_data) >= 1 && std::strlen(p.token_data) <= 4);
            break;
        default:
            break;
        }
    }
    int eof = yxml_eof(&p);
    check(eof == yxml_none || eof == yxml_error_eof);
    return 0;
}
