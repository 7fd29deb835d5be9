/* The command tail's bound, which the entry code's split and the start-up's
   arrays share: the PSP's length byte at 80h counts at most 127 bytes of
   text (its low seven bits). */
#define DOS_TAIL_MAX 127
