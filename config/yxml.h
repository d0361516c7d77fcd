/* Streaming XML tokenizer: one byte in, one result code out.
 *
 * The caller owns the record and the name stack; nothing is allocated. After
 * each byte the caller looks at the result and, for a token, at the record's
 * fields (element_name, attribute_name, pi_target, token_data). Texts arrive in
 * pieces of one to four bytes in token_data and are assembled by the caller.
 *
 * Well-formed XML 1.0 without DTD processing: only the five predefined
 * entities and character references are known; a DOCTYPE is skipped.
 * Bytes from 0x80 up pass through undecoded.
 *
 * A caller stops feeding bytes after the first negative result.
 */
#ifndef NRV_CONFIG_YXML_H
#define NRV_CONFIG_YXML_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of yxml_parse and yxml_eof. */
enum {
    yxml_none = 0,            /* byte consumed, no token */
    yxml_element_start = 1,   /* element_name holds the new element's name */
    yxml_content = 2,         /* token_data holds a piece of element text */
    yxml_element_end = 3,     /* innermost element closed; element_name names the parent */
    yxml_attribute_start = 4, /* attribute_name holds the attribute's name */
    yxml_attribute_value = 5, /* token_data holds a piece of the attribute value */
    yxml_attribute_end = 6,   /* closing quote of the attribute value */
    yxml_pi_start = 7,        /* pi_target holds the processing instruction's target */
    yxml_pi_content = 8,      /* token_data holds a piece of the instruction's body */
    yxml_pi_end = 9,          /* "?>" ended the instruction */
    yxml_error_syntax = -1,    /* unexpected byte, any NUL byte included */
    yxml_error_stack = -2,     /* name stack full */
    yxml_error_close = -3,     /* end tag does not match the open element */
    yxml_error_reference = -4, /* invalid character or entity reference */
    yxml_error_eof = -5        /* document not complete (yxml_eof only) */
};

/* Name stack size the system's readers use. */
#define YXML_DEFAULT_STACK_SIZE 8192

typedef struct yxml_parser {
    char* element_name;    /* innermost open element, "" when none (inside name_stack) */
    char token_data[8];    /* bytes of the current text token, zero-terminated */
    char* attribute_name;  /* current attribute, valid through its end token */
    char* pi_target;       /* current processing-instruction target, "" after its end */
    uint64_t column;       /* position in the current line; first byte after a break is 2 */
    uint64_t byte_total;   /* bytes handed in, NUL bytes excepted */
    uint32_t line;         /* current line, from 1 */
    int current_state;
    unsigned char* name_stack; /* caller's buffer: 0, then each open name and its zero */
    size_t stack_size;
    size_t stack_length;   /* index of the terminating zero of the last pushed name */
    unsigned reference_length;
    unsigned quote_char;
    int next_state;
    unsigned skip_char;    /* the line feed of a CR LF pair */
    const char* expected_text;
} yxml_parser;

/* Clears the record and takes the caller's stack (at least 3 bytes to hold a name). */
void yxml_init(yxml_parser* parser, void* stack, size_t stack_size);

/* Feeds one byte (taken as unsigned, 0 to 255) and answers a result code. */
int yxml_parse(yxml_parser* parser, int byte);

/* 0 when the root element has been closed, yxml_error_eof otherwise. */
int yxml_eof(yxml_parser* parser);

#ifdef __cplusplus
}
#endif

#endif /* NRV_CONFIG_YXML_H */
