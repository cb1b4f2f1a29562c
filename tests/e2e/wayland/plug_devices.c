/* Plugs a pointer and a keyboard into the seat of the Wayland compositor
 * named by WAYLAND_DISPLAY, as a desktop has them plugged in, and keeps them
 * there until its standard input closes. A headless compositor has no input
 * devices: without them in its seat, clients get no pointer at all, and a
 * keyboard only while a tool like wtype brings its own (whose first key a
 * client then misses, as its keyboard appears with it).
 *
 * The keyboard has a real board's key codes and the layout given on the
 * command line (`plug_devices us`, `plug_devices tr f`). Commands on
 * standard input, each answered with "ok" once the compositor has it:
 *   down CODE / up CODE     press or let go the key of that evdev code
 *   layout NAME [VARIANT]   change the layout (a user switching layouts)
 *   move DX DY              move the pointer by so many pixels, as a mouse
 *                           does (the compositor's own cursor commands do
 *                           not reach a client while a button is held)
 */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *pointers;
static struct zwp_virtual_keyboard_manager_v1 *keyboards;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointers = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboards = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

static struct zwlr_virtual_pointer_v1 *pointer;
static struct xkb_context *context;
static struct xkb_keymap *keymap;
static struct xkb_state *state;

static int load_layout(struct zwp_virtual_keyboard_v1 *keyboard, const char *layout, const char *variant)
{
    struct xkb_rule_names names = {"evdev", "pc105", layout, variant, ""};
    struct xkb_keymap *next = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!next) {
        fprintf(stderr, "no keymap for %s %s\n", layout, variant ? variant : "");
        return 0;
    }
    char *text = xkb_keymap_get_as_string(next, XKB_KEYMAP_FORMAT_TEXT_V1);
    size_t size = strlen(text) + 1;
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size) {
        fprintf(stderr, "cannot hand over the keymap\n");
        return 0;
    }
    free(text);
    zwp_virtual_keyboard_v1_keymap(keyboard, XKB_KEYMAP_FORMAT_TEXT_V1, fd, (uint32_t)size);
    close(fd);
    if (state)
        xkb_state_unref(state);
    if (keymap)
        xkb_keymap_unref(keymap);
    keymap = next;
    state = xkb_state_new(keymap);
    return 1;
}

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
    if (!seat || !pointers || !keyboards) {
        fprintf(stderr, "the compositor offers no virtual pointers or keyboards\n");
        return 1;
    }
    pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    zwlr_virtual_pointer_v1_frame(pointer);
    struct zwp_virtual_keyboard_v1 *keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!load_layout(keyboard, argc > 1 ? argv[1] : "us", argc > 2 ? argv[2] : NULL))
        return 1;
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        char word[16] = "", a[48] = "", b[48] = "";
        const int n = sscanf(line, "%15s %47s %47s", word, a, b);
        if (n >= 2 && (strcmp(word, "down") == 0 || strcmp(word, "up") == 0)) {
            const uint32_t code = (uint32_t)strtoul(a, NULL, 10);
            const int down = strcmp(word, "down") == 0;
            zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, down ? 1 : 0);
            xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
            zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                              xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                              xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                              xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
        } else if (n >= 3 && strcmp(word, "move") == 0) {
            zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int(atoi(a)), wl_fixed_from_int(atoi(b)));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (n >= 2 && strcmp(word, "layout") == 0) {
            if (!load_layout(keyboard, a, n > 2 ? b : NULL))
                return 1;
        } else {
            fprintf(stderr, "unknown command: %s", line);
            return 1;
        }
        wl_display_roundtrip(display);
        printf("ok\n");
        fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
