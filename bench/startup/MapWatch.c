/* Watches an X display for a top-level window of a given title being mapped and
 * unmapped, and prints one line per event: "map <ns>" or "unmap <ns>", the wall-clock
 * time (CLOCK_REALTIME, nanoseconds) at which the event arrived. login_window.sh keeps
 * one watcher connected for the whole run, so the time to the first map is measured
 * without polling clients that connect and disconnect between starts.
 *
 * Usage: ksb_map_watch TITLE   (DISPLAY from the environment) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static long long nowNs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

/* True when the window's _NET_WM_NAME or WM_NAME is the title. */
static int hasTitle(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8,
                    const char *title)
{
    const xcb_atom_t names[2] = {netName, XCB_ATOM_WM_NAME};
    const xcb_atom_t types[2] = {utf8, XCB_ATOM_STRING};
    for (int i = 0; i < 2; ++i) {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, names[i], types[i], 0, 256), NULL);
        if (!r)
            continue;
        int len = xcb_get_property_value_length(r);
        int same = len == (int)strlen(title) && memcmp(xcb_get_property_value(r), title, len) == 0;
        free(r);
        if (same)
            return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: ksb_map_watch TITLE\n");
        return 2;
    }
    const char *title = argv[1];
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "ksb_map_watch: cannot open the display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_flush(c);
    printf("ready %lld\n", nowNs());
    fflush(stdout);

    xcb_window_t shown = XCB_WINDOW_NONE;
    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        const long long at = nowNs();
        const int kind = e->response_type & 0x7f;
        if (kind == XCB_MAP_NOTIFY) {
            xcb_window_t w = ((xcb_map_notify_event_t *)e)->window;
            if (shown == XCB_WINDOW_NONE && hasTitle(c, w, netName, utf8, title)) {
                shown = w;
                printf("map %lld\n", at);
                fflush(stdout);
            }
        } else if (kind == XCB_UNMAP_NOTIFY || kind == XCB_DESTROY_NOTIFY) {
            xcb_window_t w = kind == XCB_UNMAP_NOTIFY ? ((xcb_unmap_notify_event_t *)e)->window
                                                      : ((xcb_destroy_notify_event_t *)e)->window;
            if (w == shown) {
                shown = XCB_WINDOW_NONE;
                printf("unmap %lld\n", at);
                fflush(stdout);
            }
        }
        free(e);
    }
    return 0;
}
