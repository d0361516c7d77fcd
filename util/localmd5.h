/* MD5 as RFC 1321 defines it, for the client id and the keyed digest. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct localmd5_state_s {
    uint32_t count[2]; /* message length in bits, low word first */
    uint32_t abcd[4];  /* chaining values */
    uint8_t buf[64];   /* pending block */
} localmd5_state_t;

void localmd5_init(localmd5_state_t* state);
/* Nothing happens for a length of 0 or less, or for null data. */
void localmd5_append(localmd5_state_t* state, const uint8_t* data, int length);
void localmd5_finish(localmd5_state_t* state, uint8_t digest[16]);

#ifdef __cplusplus
}
#endif
