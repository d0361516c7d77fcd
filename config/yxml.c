/* Streaming XML tokenizer: the state machine behind yxml_parse. */
#include "config/yxml.h"

/* Turns a byte stream into tokens with one state per grammar position: yxml_parse switches on
   current_state, moves to the next state and answers at most one token per byte. Open element
   names, and briefly the current attribute or instruction target, sit on the caller's name stack,
   which is how end tags are matched and the parent's name comes back after a close. Constructs
   allowed in several places (comments, instructions, fixed words, quoted DOCTYPE text) return
   through the single field next_state, so they cannot nest in one another. yxml_init must run
   first, and yxml_eof is asked after the last byte. */
enum {
    S_Literal,
    S_Start,
    S_PrologStart,
    S_PrologLt,
    S_PrologQuestion,
    S_Prolog,
    S_MiscLt,
    S_PrologBang,
    S_DoctypeBody,
    S_DoctypeQuoted,
    S_DoctypeLt,
    S_DoctypeBang,
    S_DoctypeDecl,
    S_ElementName,
    S_ElementSpace,
    S_AttributeName,
    S_AttributeBeforeEq,
    S_AttributeBeforeQuote,
    S_AttributeValue,
    S_AttributeReference,
    S_ElementAfterAttribute,
    S_ElementSlash,
    S_Content,
    S_ContentReference,
    S_ContentLt,
    S_ContentBang,
    S_CData,
    S_CDataBracket1,
    S_CDataBracket2,
    S_EndTagFirst,
    S_EndTagName,
    S_EndTagSpace,
    S_CommentDash1,
    S_CommentDash2,
    S_CommentBody,
    S_CommentDashSeen,
    S_CommentEnd,
    S_PiFirst,
    S_PiTarget,
    S_PiBody,
    S_PiQuestion,
    S_PiTargetQuestion,
    S_Epilog,
    S_EpilogLt,
    S_DeclAfterXml,
    S_DeclBeforeVersion,
    S_VersionBeforeEq,
    S_VersionBeforeQuote,
    S_VersionFirstDigit,
    S_VersionDigits,
    S_DeclAfterVersion,
    S_DeclBeforeEncoding,
    S_EncodingBeforeEq,
    S_EncodingBeforeQuote,
    S_EncodingFirst,
    S_EncodingRest,
    S_DeclAfterEncoding,
    S_DeclBeforeStandalone,
    S_StandaloneBeforeEq,
    S_StandaloneBeforeQuote,
    S_StandaloneValue,
    S_StandaloneEndQuote,
    S_DeclAfterStandalone,
    S_DeclEnd
};

/* Byte classes. */
#define C_WS 1    /* TAB, line feed, space (a carriage return arrives as line feed) */
#define C_NS 2    /* NameStart: letters, "_", ":" and every byte from 0x80 */
#define C_NC 4    /* NameChar: NameStart, digits, "-", "." */
#define C_REF 8   /* reference name byte: letters, digits, "#" */
#define C_DIG 16  /* decimal digit */
#define C_HEX 32  /* hexadecimal digit, either case */
#define C_LET 64  /* ASCII letter */

/* Indexed directly by the byte, so an index must lie in 0 to 255; a plain char has to be cast to
   unsigned char first, as yxml_refend does. */
static const unsigned char byte_class[256] = {
      0,   0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      1,   0,   0,   8,   0,   0,   0,   0,   0,   0,   0,   0,   0,   4,   4,   0,
     60,  60,  60,  60,  60,  60,  60,  60,  60,  60,   6,   0,   0,   0,   0,   0,
      0, 110, 110, 110, 110, 110, 110,  78,  78,  78,  78,  78,  78,  78,  78,  78,
     78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,   0,   0,   0,   0,   6,
      0, 110, 110, 110, 110, 110, 110,  78,  78,  78,  78,  78,  78,  78,  78,  78,
     78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,   0,   0,   0,   0,   0,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
      6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,   6,
};

/* Answers the matching class bits, not 1, so classes can be combined, as in C_LET | C_DIG. */
#define IS(cls, ch) (byte_class[(ch)] & (cls))
#define IS_QUOTE(ch) ((ch) == 0x22 || (ch) == 0x27)

/* Names live on the caller's stack; a zero-sized stack has none. */
static char empty_name[1];

/* Makes S_Literal match the bytes of text one by one and then enter the state given in then. The
   text must not be empty, because S_Literal compares a byte before it tests for the end, and it
   must outlive the match because only the pointer is kept. It overwrites next_state, so a caller
   cannot have a return state pending there. */
static void set_literal(yxml_parser* x, const char* text, int then)
{
    x->expected_text = text;
    x->next_state = then;
    x->current_state = S_Literal;
}

/* Starts a new name with its first byte; *name points at it. */
static int push_name(yxml_parser* x, char** name, unsigned ch)
{
    /* The highest index written below is stack_length + 2. With a stack of 3 bytes the name "a"
       just fits as 0, 'a', 0; a further byte is then refused by add_name, since 2 + 1 >= 3. */
    if (x->stack_length + 2 >= x->stack_size)
        return yxml_error_stack;
    /* Steps over the zero that ends the previous name, which stays in place as the separator
       pop_name and yxml_selfclose look for. */
    x->stack_length++;
    *name = (char*)x->name_stack + x->stack_length;
    x->name_stack[x->stack_length] = (unsigned char)ch;
    x->stack_length++;
    x->name_stack[x->stack_length] = 0;
    return yxml_none;
}

/* Appends one byte to the name being built. */
static int add_name(yxml_parser* x, unsigned ch)
{
    /* One byte of room is enough here: the new byte replaces the old terminating zero and a new
       zero follows it. */
    if (x->stack_length + 1 >= x->stack_size)
        return yxml_error_stack;
    x->name_stack[x->stack_length] = (unsigned char)ch;
    x->stack_length++;
    x->name_stack[x->stack_length] = 0;
    return yxml_none;
}

/* Removes the last name; its bytes stay readable until the next push. */
static void pop_name(yxml_parser* x)
{
    /* Without this guard the unsigned stack_length would wrap below zero on an empty stack. */
    if (x->stack_length == 0)
        return;
    /* Walks back to the zero before the name. With 0 a 0 b 0 on the stack, stack_length goes from
       4 to 2, leaving "a" on top; the next pop takes it to 0. */
    do
        x->stack_length--;
    while (x->name_stack[x->stack_length]);
}

/* Closes the innermost element; leaves the state at Content or, once the root
 * is closed, Epilog. */
static int yxml_selfclose(yxml_parser* x)
{
    pop_name(x);
    if (x->stack_length) {
        /* Starts at the zero that ends the parent's name and walks back to its first byte. The
           zero at index 0 of the stack stops the loop for the root element. */
        char* p = (char*)x->name_stack + x->stack_length;
        while (p[-1])
            p--;
        x->element_name = p;
        x->current_state = S_Content;
    } else {
        /* Nothing is open any more, so the name points at the leading zero and reads as an empty
           string. */
        x->element_name = (char*)x->name_stack;
        x->current_state = S_Epilog;
    }
    return yxml_element_end;
}

/* Gathers the bytes between '&' and ';' in token_data without a terminating zero. The limit of
   seven keeps them inside the 8-byte buffer and also keeps the number computed in yxml_refend far
   below the 32-bit range. */
static int collect_reference(yxml_parser* x, unsigned ch)
{
    if (x->reference_length >= 7)
        return yxml_error_reference;
    x->token_data[x->reference_length++] = (char)ch;
    return yxml_none;
}

/* Compares the unterminated bytes at a with the zero-terminated b. A shorter b mismatches at its
   own zero, so it is not read past its end, and the last test rejects a longer b. A length of 0
   matches no entity name, so "&;" becomes a reference error. */
static int names_equal(const char* a, unsigned length, const char* b)
{
    unsigned i;
    for (i = 0; i < length; i++)
        if (a[i] != b[i])
            return 0;
    return b[length] == 0;
}

/* Resolves the collected reference name into UTF-8 in token_data. */
static int yxml_refend(yxml_parser* x, int token)
{
    /* The name being read and the UTF-8 result share token_data, so the code point has to be
       complete before the first byte is written back. */
    const char* r = x->token_data;
    unsigned length = x->reference_length;
    uint32_t cp = 0;
    unsigned i;

    if (length >= 1 && r[0] == '#') {
        /* Only a lowercase 'x' selects hexadecimal. "#X41" falls into the decimal branch, where
           'X' is not a digit and gives an error. */
        if (length >= 2 && r[1] == 'x') {
            if (length == 2)
                return yxml_error_reference;
            for (i = 2; i < length; i++) {
                unsigned char c = (unsigned char)r[i];
                if (!IS(C_HEX, c))
                    return yxml_error_reference;
                /* Setting bit 0x20 folds 'A' to 'F' onto lowercase, so 'F' and 'f' both yield 15.
                   For "#xE9" cp goes 14, then 14 * 16 + 9 = 233. */
                cp = cp * 16 + (uint32_t)(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            }
        } else {
            if (length == 1)
                return yxml_error_reference;
            for (i = 1; i < length; i++) {
                unsigned char c = (unsigned char)r[i];
                if (!IS(C_DIG, c))
                    return yxml_error_reference;
                cp = cp * 10 + (uint32_t)(c - '0');
            }
        }
    } else if (names_equal(r, length, "lt")) {
        cp = '<';
    } else if (names_equal(r, length, "gt")) {
        cp = '>';
    } else if (names_equal(r, length, "amp")) {
        cp = '&';
    } else if (names_equal(r, length, "apos")) {
        cp = 0x27;
    } else if (names_equal(r, length, "quot")) {
        cp = 0x22;
    } else {
        return yxml_error_reference;
    }

    /* Refuses zero, which would read as an empty token, along with surrogates, the two
       noncharacters and values beyond Unicode, before anything is encoded. */
    if (cp == 0 || cp > 0x10FFFF || cp == 0xFFFE || cp == 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return yxml_error_reference;

    if (cp < 0x80) {
        x->token_data[0] = (char)cp;
        x->token_data[1] = 0;
    } else if (cp < 0x800) {
        /* Two bytes hold 5 + 6 bits: 0xE9 becomes 0xC3 0xA9. */
        x->token_data[0] = (char)(0xC0 | (cp >> 6));
        x->token_data[1] = (char)(0x80 | (cp & 0x3F));
        x->token_data[2] = 0;
    } else if (cp < 0x10000) {
        /* Three bytes hold 4 + 6 + 6 bits: 0x20AC becomes 0xE2 0x82 0xAC. */
        x->token_data[0] = (char)(0xE0 | (cp >> 12));
        x->token_data[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
        x->token_data[2] = (char)(0x80 | (cp & 0x3F));
        x->token_data[3] = 0;
    } else {
        /* Four bytes hold 3 + 6 + 6 + 6 bits: 0x1F600 becomes 0xF0 0x9F 0x98 0x80. With the zero
           this fills five of the eight bytes. */
        x->token_data[0] = (char)(0xF0 | (cp >> 18));
        x->token_data[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
        x->token_data[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
        x->token_data[3] = (char)(0x80 | (cp & 0x3F));
        x->token_data[4] = 0;
    }
    return token;
}

/* Accepts upper and lower case in every position. The fourth byte must be the zero, so a longer
   target such as "xmlfoo" is not caught. On a shorter target the comparison stops at its zero and
   reads no further. */
static int target_is_xml(const char* t)
{
    return (t[0] | 0x20) == 'x' && (t[1] | 0x20) == 'm' && (t[2] | 0x20) == 'l' && t[3] == 0;
}

/* Stores a one-byte token. It overwrites the previous one, so a caller has to copy the text out
   before it feeds the next byte. */
static int data1(yxml_parser* x, unsigned ch, int token)
{
    x->token_data[0] = (char)ch;
    x->token_data[1] = 0;
    return token;
}

/* Delivers a byte that was held back because it might have begun a terminator, together with the
   byte that showed it did not. */
static int data2(yxml_parser* x, char first, unsigned ch, int token)
{
    x->token_data[0] = first;
    x->token_data[1] = (char)ch;
    x->token_data[2] = 0;
    return token;
}

/* Needs no cleanup counterpart, since the record only borrows the stack. The buffer must stay
   valid as long as the record and the names read from it are in use. */
void yxml_init(yxml_parser* x, void* stack, size_t stack_size)
{
    unsigned i;
    char* bytes = (char*)x;
    for (i = 0; i < sizeof(*x); i++)
        bytes[i] = 0;
    if (stack == 0 || stack_size == 0) {
        /* A stack_size of 0 makes every push_name fail, so the shared static byte is read as an
           empty name but not written. */
        x->name_stack = (unsigned char*)empty_name;
        x->stack_size = 0;
    } else {
        x->name_stack = (unsigned char*)stack;
        x->stack_size = stack_size;
        x->name_stack[0] = 0;
    }
    x->element_name = x->attribute_name = x->pi_target = (char*)x->name_stack;
    x->line = 1;
    /* S_Literal has the value 0, so a record that is merely zeroed would compare its first byte
       through a null expected_text. The start state has to be set explicitly. */
    x->current_state = S_Start;
}

/* Only reads the state. Input that ends inside a trailing comment, or after "</a " without its
   '>', is still incomplete. A rejected byte after the root leaves S_Epilog in place, so the answer
   is meaningful only if no earlier yxml_parse call returned an error. */
int yxml_eof(yxml_parser* x)
{
    return x->current_state == S_Epilog ? yxml_none : yxml_error_eof;
}

/* Normalizes line breaks and updates the position first, then lets the current state judge the
   byte. A name token is reported when the byte after the name arrives: in "<a>" the '>' yields
   yxml_element_start. */
int yxml_parse(yxml_parser* x, int byte)
{
    unsigned ch = (unsigned)byte & 0xFFu;

    /* Zero ends every name and literal on which the comparisons below rely, and it also means
       "nothing to skip" in skip_char. Refusing it here keeps a byte from ever matching either. */
    if (ch == 0)
        return yxml_error_syntax;
    x->byte_total++;
    /* Drops the line feed that follows a carriage return. The byte counts in byte_total, but the
       line was already advanced by the carriage return. */
    if (ch == x->skip_char) {
        x->skip_char = 0;
        return yxml_none;
    }
    /* Carriage return plus line feed, and a carriage return alone, both reach the states as a
       single line feed, so the states need no case for 0x0D. */
    x->skip_char = ch == 0x0D ? 0x0A : 0;
    if (ch == 0x0A || ch == 0x0D) {
        ch = 0x0A;
        x->line++;
        x->column = 1;
    } else {
        /* Counts bytes, not characters: a two-byte UTF-8 character advances the column by 2. */
        x->column++;
    }

    switch (x->current_state) {
    case S_Content:
        if (ch == '<') {
            x->current_state = S_ContentLt;
            return yxml_none;
        }
        if (ch == '&') {
            x->reference_length = 0;
            x->current_state = S_ContentReference;
            return yxml_none;
        }
        return data1(x, ch, yxml_content);

    case S_AttributeValue:
        /* Only the quote that opened the value closes it; the other kind is ordinary data. */
        if (ch == x->quote_char) {
            /* Takes the attribute name off so the element's name is on top again, as
               yxml_selfclose expects. The bytes are untouched, so attribute_name still reads
               correctly for the end token. */
            pop_name(x);
            x->current_state = S_ElementAfterAttribute;
            return yxml_attribute_end;
        }
        if (ch == '&') {
            x->reference_length = 0;
            x->current_state = S_AttributeReference;
            return yxml_none;
        }
        if (ch == '<')
            return yxml_error_syntax;
        /* Literal tabs and line breaks in a value become spaces. A reference such as "&#10;"
           bypasses this step through yxml_refend and keeps its line feed. */
        if (ch == 0x09 || ch == 0x0A)
            ch = ' ';
        return data1(x, ch, yxml_attribute_value);

    case S_ElementName:
        if (IS(C_NC, ch))
            return add_name(x, ch);
        if (IS(C_WS, ch)) {
            x->current_state = S_ElementSpace;
            return yxml_element_start;
        }
        if (ch == '/') {
            /* The start is reported now and the end comes with the '>', so "<a/>" gives the same
               two tokens as "<a></a>". */
            x->current_state = S_ElementSlash;
            return yxml_element_start;
        }
        if (ch == '>') {
            x->current_state = S_Content;
            return yxml_element_start;
        }
        return yxml_error_syntax;

    case S_AttributeName:
        if (IS(C_NC, ch))
            return add_name(x, ch);
        if (IS(C_WS, ch)) {
            x->current_state = S_AttributeBeforeEq;
            return yxml_attribute_start;
        }
        if (ch == '=') {
            x->current_state = S_AttributeBeforeQuote;
            return yxml_attribute_start;
        }
        return yxml_error_syntax;

    case S_ElementSpace:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '/') {
            x->current_state = S_ElementSlash;
            return yxml_none;
        }
        if (ch == '>') {
            x->current_state = S_Content;
            return yxml_none;
        }
        /* The attribute name goes on top of the element's name, and element_name keeps pointing at
           the element below it. */
        if (IS(C_NS, ch)) {
            x->current_state = S_AttributeName;
            return push_name(x, &x->attribute_name, ch);
        }
        return yxml_error_syntax;

    case S_AttributeBeforeEq:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '=') {
            x->current_state = S_AttributeBeforeQuote;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_AttributeBeforeQuote:
        if (IS(C_WS, ch))
            return yxml_none;
        if (IS_QUOTE(ch)) {
            x->quote_char = ch;
            x->current_state = S_AttributeValue;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_AttributeReference:
        if (IS(C_REF, ch))
            return collect_reference(x, ch);
        if (ch == ';') {
            x->current_state = S_AttributeValue;
            return yxml_refend(x, yxml_attribute_value);
        }
        return yxml_error_syntax;

    /* White space is required before another attribute, so a="1"b="2" is refused at the 'b'. */
    case S_ElementAfterAttribute:
        if (IS(C_WS, ch)) {
            x->current_state = S_ElementSpace;
            return yxml_none;
        }
        if (ch == '/') {
            x->current_state = S_ElementSlash;
            return yxml_none;
        }
        if (ch == '>') {
            x->current_state = S_Content;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_ElementSlash:
        if (ch == '>')
            return yxml_selfclose(x);
        return yxml_error_syntax;

    case S_ContentReference:
        if (IS(C_REF, ch))
            return collect_reference(x, ch);
        if (ch == ';') {
            /* The state is left before the reference is resolved, so the resolved text is returned
               as an ordinary piece of content. */
            x->current_state = S_Content;
            return yxml_refend(x, yxml_content);
        }
        return yxml_error_syntax;

    case S_ContentLt:
        if (ch == '!') {
            x->current_state = S_ContentBang;
            return yxml_none;
        }
        if (ch == '?') {
            x->current_state = S_PiFirst;
            /* Records where S_PiQuestion or S_PiTargetQuestion goes after the instruction; each
               place that admits instructions sets its own return state. */
            x->next_state = S_Content;
            return yxml_none;
        }
        if (ch == '/') {
            x->current_state = S_EndTagFirst;
            return yxml_none;
        }
        if (IS(C_NS, ch)) {
            x->current_state = S_ElementName;
            return push_name(x, &x->element_name, ch);
        }
        return yxml_error_syntax;

    case S_ContentBang:
        if (ch == '-') {
            /* This byte was already the first dash, so only the second is still expected. */
            x->current_state = S_CommentDash2;
            x->next_state = S_Content;
            return yxml_none;
        }
        if (ch == '[') {
            set_literal(x, "CDATA[", S_CData);
            return yxml_none;
        }
        return yxml_error_syntax;

    /* Markup characters pass through as text here, and the tokens are the same yxml_content as
       outside, so a caller cannot tell CDATA from plain text. */
    case S_CData:
        if (ch == ']') {
            x->current_state = S_CDataBracket1;
            return yxml_none;
        }
        return data1(x, ch, yxml_content);

    case S_CDataBracket1:
        if (ch == ']') {
            x->current_state = S_CDataBracket2;
            return yxml_none;
        }
        /* The held bracket was plain text. For "]x" both bytes go out in one token. */
        x->current_state = S_CData;
        return data2(x, ']', ch, yxml_content);

    case S_CDataBracket2:
        /* Two brackets stay pending while the oldest is released, so "]]]>" gives one ']' and then
           ends the section. */
        if (ch == ']')
            return data1(x, ']', yxml_content);
        if (ch == '>') {
            x->current_state = S_Content;
            return yxml_none;
        }
        /* Neither held bracket belonged to a terminator, so "]]x" goes out as one three-byte
           token. */
        x->current_state = S_CData;
        x->token_data[0] = ']';
        x->token_data[1] = ']';
        x->token_data[2] = (char)ch;
        x->token_data[3] = 0;
        return yxml_content;

    case S_EndTagFirst:
        if (IS(C_NS, ch)) {
            /* element_name names the innermost open element, so checking the end tag against it
               enforces proper nesting. */
            if ((unsigned char)x->element_name[0] != ch)
                return yxml_error_close;
            x->expected_text = x->element_name + 1;
            x->current_state = S_EndTagName;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_EndTagName:
        if (IS(C_NC, ch)) {
            /* An end tag longer than the open name fails here, because expected_text has reached
               the zero and no byte equals zero. A shorter one fails at the white space or '>'
               below, where bytes are still expected. */
            if ((unsigned char)*x->expected_text != ch)
                return yxml_error_close;
            x->expected_text++;
            return yxml_none;
        }
        if (IS(C_WS, ch)) {
            if (*x->expected_text)
                return yxml_error_close;
            /* The end token is given at the white space, not at the '>'. yxml_selfclose has set
               the state for after the tag, so it is replaced to read the rest of the tag first. */
            yxml_selfclose(x);
            x->current_state = S_EndTagSpace;
            return yxml_element_end;
        }
        if (ch == '>') {
            if (*x->expected_text)
                return yxml_error_close;
            return yxml_selfclose(x);
        }
        return yxml_error_syntax;

    case S_EndTagSpace:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '>') {
            /* Repeats the choice yxml_selfclose made, since that state was overwritten: an empty
               stack means the root was closed. */
            x->current_state = x->stack_length ? S_Content : S_Epilog;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_Literal:
        /* The cast matters for the byte order mark, whose bytes above 0x7F would be negative where
           char is signed. */
        if ((unsigned char)*x->expected_text != ch)
            return yxml_error_syntax;
        x->expected_text++;
        if (*x->expected_text == 0)
            x->current_state = x->next_state;
        return yxml_none;

    case S_Start:
        /* First byte of a UTF-8 byte order mark. The remaining two must follow, and a second mark
           is refused because S_PrologStart has no case for it. */
        if (ch == 0xEF) {
            set_literal(x, "\xBB\xBF", S_PrologStart);
            return yxml_none;
        }
        if (IS(C_WS, ch)) {
            x->current_state = S_PrologStart;
            return yxml_none;
        }
        if (ch == '<') {
            x->current_state = S_PrologLt;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_PrologStart:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '<') {
            x->current_state = S_PrologLt;
            return yxml_none;
        }
        return yxml_error_syntax;

    /* Reached only for the first '<' of the document, which makes it the only way into the XML
       declaration. Later ones go through S_MiscLt. */
    case S_PrologLt:
        if (ch == '!') {
            x->current_state = S_PrologBang;
            return yxml_none;
        }
        if (ch == '?') {
            x->current_state = S_PrologQuestion;
            return yxml_none;
        }
        if (IS(C_NS, ch)) {
            x->current_state = S_ElementName;
            return push_name(x, &x->element_name, ch);
        }
        return yxml_error_syntax;

    case S_PrologQuestion:
        if (ch == 'x') {
            set_literal(x, "ml", S_DeclAfterXml);
            return yxml_none;
        }
        if (IS(C_NS, ch)) {
            /* The first byte of the target has already been read, so the work of S_PiFirst is done
               here. */
            x->current_state = S_PiTarget;
            x->next_state = S_Prolog;
            return push_name(x, &x->pi_target, ch);
        }
        return yxml_error_syntax;

    case S_Prolog:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '<') {
            x->current_state = S_MiscLt;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_MiscLt:
        if (ch == '!') {
            x->current_state = S_PrologBang;
            return yxml_none;
        }
        if (ch == '?') {
            x->current_state = S_PiFirst;
            x->next_state = S_Prolog;
            return yxml_none;
        }
        if (IS(C_NS, ch)) {
            x->current_state = S_ElementName;
            return push_name(x, &x->element_name, ch);
        }
        return yxml_error_syntax;

    case S_PrologBang:
        if (ch == '-') {
            x->current_state = S_CommentDash2;
            x->next_state = S_Prolog;
            return yxml_none;
        }
        if (ch == 'D') {
            set_literal(x, "OCTYPE", S_DoctypeBody);
            return yxml_none;
        }
        return yxml_error_syntax;

    /* Skips everything up to the closing '>'. Brackets need no tracking: a declaration inside them
       is entered through its '<' and uses up its own '>'. In <!DOCTYPE a [<!ENTITY b "x>y">]> the
       first '>' is inside quotes, the second returns from S_DoctypeDecl and the third ends the
       DOCTYPE. */
    case S_DoctypeBody:
        if (IS_QUOTE(ch)) {
            x->quote_char = ch;
            /* A quoted text can occur in the DOCTYPE itself or in a declaration inside it, so the
               state to resume is noted. */
            x->next_state = S_DoctypeBody;
            x->current_state = S_DoctypeQuoted;
        } else if (ch == '<') {
            x->current_state = S_DoctypeLt;
        } else if (ch == '>') {
            x->current_state = S_Prolog;
        }
        return yxml_none;

    case S_DoctypeQuoted:
        if (ch == x->quote_char)
            x->current_state = x->next_state;
        return yxml_none;

    case S_DoctypeLt:
        if (ch == '?') {
            x->current_state = S_PiFirst;
            /* Instructions inside a DOCTYPE are still reported with the usual yxml_pi tokens,
               although the declarations around them are skipped silently. */
            x->next_state = S_DoctypeBody;
            return yxml_none;
        }
        if (ch == '!') {
            x->current_state = S_DoctypeBang;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DoctypeBang:
        if (ch == '-') {
            x->current_state = S_CommentDash2;
            x->next_state = S_DoctypeBody;
        } else {
            x->current_state = S_DoctypeDecl;
        }
        return yxml_none;

    case S_DoctypeDecl:
        if (IS_QUOTE(ch)) {
            x->quote_char = ch;
            x->next_state = S_DoctypeDecl;
            x->current_state = S_DoctypeQuoted;
        } else if (ch == '>') {
            x->current_state = S_DoctypeBody;
        }
        return yxml_none;

    case S_CommentDash1:
        if (ch == '-') {
            x->current_state = S_CommentDash2;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_CommentDash2:
        if (ch == '-') {
            x->current_state = S_CommentBody;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_CommentBody:
        if (ch == '-')
            x->current_state = S_CommentDashSeen;
        return yxml_none;

    case S_CommentDashSeen:
        /* A single dash is part of the comment; two in a row must be the end. */
        x->current_state = ch == '-' ? S_CommentEnd : S_CommentBody;
        return yxml_none;

    case S_CommentEnd:
        if (ch == '>') {
            x->current_state = x->next_state;
            return yxml_none;
        }
        /* After "--" only '>' is accepted, so "a--b" and an ending of "--->" are both errors. */
        return yxml_error_syntax;

    case S_PiFirst:
        if (IS(C_NS, ch)) {
            x->current_state = S_PiTarget;
            return push_name(x, &x->pi_target, ch);
        }
        return yxml_error_syntax;

    case S_PiTarget:
        if (IS(C_NC, ch))
            return add_name(x, ch);
        if (IS(C_WS, ch) || ch == '?') {
            /* The name is reserved for the declaration, so a second declaration, or one placed
               later in the document, ends here. */
            if (target_is_xml(x->pi_target))
                return yxml_error_syntax;
            /* The separating white space is used up by the start token; further white space
               arrives as content. */
            x->current_state = ch == '?' ? S_PiTargetQuestion : S_PiBody;
            return yxml_pi_start;
        }
        return yxml_error_syntax;

    case S_PiBody:
        if (ch == '?') {
            x->current_state = S_PiQuestion;
            return yxml_none;
        }
        return data1(x, ch, yxml_pi_content);

    case S_PiQuestion:
        if (ch == '>') {
            pop_name(x);
            /* The popped bytes would still be readable, so the pointer is moved to the leading
               zero to make the target read as empty. */
            x->pi_target = (char*)x->name_stack;
            x->current_state = x->next_state;
            return yxml_pi_end;
        }
        if (ch == '?')
            return data1(x, '?', yxml_pi_content);
        x->current_state = S_PiBody;
        return data2(x, '?', ch, yxml_pi_content);

    /* No body was opened, so "<?a?>" gives a start and an end token with nothing between them. */
    case S_PiTargetQuestion:
        if (ch == '>') {
            pop_name(x);
            x->pi_target = (char*)x->name_stack;
            x->current_state = x->next_state;
            return yxml_pi_end;
        }
        return yxml_error_syntax;

    case S_Epilog:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '<') {
            x->current_state = S_EpilogLt;
            return yxml_none;
        }
        return yxml_error_syntax;

    /* Only a comment or an instruction may follow the root. A name is refused, which rules out a
       second root element. */
    case S_EpilogLt:
        if (ch == '!') {
            /* Only the '!' has been read, so both dashes are still to come, unlike in the other
               places that open a comment. */
            x->current_state = S_CommentDash1;
            x->next_state = S_Epilog;
            return yxml_none;
        }
        if (ch == '?') {
            x->current_state = S_PiFirst;
            x->next_state = S_Epilog;
            return yxml_none;
        }
        return yxml_error_syntax;

    /* White space is required and then a version, so "<?xml?>" is an error. The whole declaration
       is checked without giving any token. */
    case S_DeclAfterXml:
        if (IS(C_WS, ch)) {
            x->current_state = S_DeclBeforeVersion;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclBeforeVersion:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == 'v') {
            set_literal(x, "ersion", S_VersionBeforeEq);
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_VersionBeforeEq:
    case S_EncodingBeforeEq:
    case S_StandaloneBeforeEq:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '=') {
            /* The three attributes share the rule for '='. The old state is read before the
               assignment and selects the matching successor. */
            x->current_state = x->current_state == S_VersionBeforeEq    ? S_VersionBeforeQuote
                               : x->current_state == S_EncodingBeforeEq ? S_EncodingBeforeQuote
                                                                        : S_StandaloneBeforeQuote;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_VersionBeforeQuote:
        if (IS(C_WS, ch))
            return yxml_none;
        if (IS_QUOTE(ch)) {
            x->quote_char = ch;
            /* quote_char is kept apart from next_state, so the opening quote survives the match.
               Then one or more digits must follow: "1.0" and "1.10" pass, "1." does not. */
            set_literal(x, "1.", S_VersionFirstDigit);
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_VersionFirstDigit:
        if (IS(C_DIG, ch)) {
            x->current_state = S_VersionDigits;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_VersionDigits:
        if (IS(C_DIG, ch))
            return yxml_none;
        if (ch == x->quote_char) {
            x->current_state = S_DeclAfterVersion;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclAfterVersion:
        if (IS(C_WS, ch)) {
            x->current_state = S_DeclBeforeEncoding;
            return yxml_none;
        }
        if (ch == '?') {
            x->current_state = S_DeclEnd;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclBeforeEncoding:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '?') {
            x->current_state = S_DeclEnd;
            return yxml_none;
        }
        if (ch == 'e') {
            set_literal(x, "ncoding", S_EncodingBeforeEq);
            return yxml_none;
        }
        /* Encoding may be left out, but after standalone no state accepts it, which fixes the
           order of the two. */
        if (ch == 's') {
            set_literal(x, "tandalone", S_StandaloneBeforeEq);
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_EncodingBeforeQuote:
    case S_StandaloneBeforeQuote:
        if (IS(C_WS, ch))
            return yxml_none;
        if (IS_QUOTE(ch)) {
            x->quote_char = ch;
            x->current_state = x->current_state == S_EncodingBeforeQuote ? S_EncodingFirst : S_StandaloneValue;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_EncodingFirst:
        if (IS(C_LET, ch)) {
            x->current_state = S_EncodingRest;
            return yxml_none;
        }
        return yxml_error_syntax;

    /* The name is checked for its form but not stored, and it has no effect on how later bytes are
       read. */
    case S_EncodingRest:
        if (IS(C_LET | C_DIG, ch) || ch == '-' || ch == '.' || ch == '_')
            return yxml_none;
        if (ch == x->quote_char) {
            x->current_state = S_DeclAfterEncoding;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclAfterEncoding:
        if (IS(C_WS, ch)) {
            x->current_state = S_DeclBeforeStandalone;
            return yxml_none;
        }
        if (ch == '?') {
            x->current_state = S_DeclEnd;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclBeforeStandalone:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '?') {
            x->current_state = S_DeclEnd;
            return yxml_none;
        }
        if (ch == 's') {
            set_literal(x, "tandalone", S_StandaloneBeforeEq);
            return yxml_none;
        }
        return yxml_error_syntax;

    /* The first letter selects the rest, so only "yes" and "no" pass. */
    case S_StandaloneValue:
        if (ch == 'y') {
            set_literal(x, "es", S_StandaloneEndQuote);
            return yxml_none;
        }
        if (ch == 'n') {
            set_literal(x, "o", S_StandaloneEndQuote);
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_StandaloneEndQuote:
        if (ch == x->quote_char) {
            x->current_state = S_DeclAfterStandalone;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclAfterStandalone:
        if (IS(C_WS, ch))
            return yxml_none;
        if (ch == '?') {
            x->current_state = S_DeclEnd;
            return yxml_none;
        }
        return yxml_error_syntax;

    case S_DeclEnd:
        if (ch == '>') {
            /* Continues in S_Prolog rather than S_PrologStart, so a further "<?" is taken as an
               ordinary instruction. */
            x->current_state = S_Prolog;
            return yxml_none;
        }
        return yxml_error_syntax;

    /* Each state of the enum has its own case, so this is reached only when current_state holds
       some other value. */
    default:
        break;
    }
    return yxml_error_syntax;
}
