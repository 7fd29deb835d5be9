/* A flat .COM image: loaded at offset 0x100 of its segment, entry first. */
ENTRY(_start)
__psp = 0;
SECTIONS
{
    . = 0x100;
    .text : { *(.text.com_entry) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.*) *(COMMON) }
    _end = ALIGN(4);
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.gnu*) }
}
/* The stack's room below its top, which the file list's block ends at; the entry
   code refuses to run with the stack top below __room_needed. */
__stack_room = 2048;
__room_needed = _end + __stack_room;
ASSERT(SIZEOF(.init_array) == 0, "nothing runs static constructors in a .COM program")
ASSERT(_end < 0xF000, "code, data and bss leave too little room for the file list and the stack")
