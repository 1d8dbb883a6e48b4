/* The public header is C: it compiles as C11 on its own. */
#include "out7090.h"

int out7090_header_is_c(void) {
    void (*draw)(const struct out7090_surface *, const uint8_t *, int32_t, uint8_t, uint8_t, const int32_t *, int8_t,
                 uint32_t, int16_t, int16_t, uint8_t, const uint8_t *, const int32_t *, const uint8_t *,
                 const uint8_t *, const int32_t *, const int32_t *, const int32_t *, const int32_t *,
                 const int32_t *, const uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *,
                 const uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *) = DrawLa;
    return draw != 0;
}
