/* Sends the window-manager close request (WM_DELETE_WINDOW) to every top-level window whose name is
   the one given, as a close box would; prints how many it found. Exit code 1 when none. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: xclose <window name>\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xclose: no display\n");
        return 2;
    }
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Window root_return, parent, *children = NULL;
    unsigned int n = 0, found = 0;
    XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n);
    for (unsigned int i = 0; i < n; ++i) {
        char* name = NULL;
        if (XFetchName(d, children[i], &name) && name) {
            if (strcmp(name, argv[1]) == 0) {
                XEvent ev;
                memset(&ev, 0, sizeof ev);
                ev.xclient.type = ClientMessage;
                ev.xclient.window = children[i];
                ev.xclient.message_type = protocols;
                ev.xclient.format = 32;
                ev.xclient.data.l[0] = (long)del;
                ev.xclient.data.l[1] = CurrentTime;
                XSendEvent(d, children[i], False, NoEventMask, &ev);
                ++found;
            }
            XFree(name);
        }
    }
    if (children) XFree(children);
    XFlush(d);
    XCloseDisplay(d);
    printf("%u\n", found);
    return found ? 0 : 1;
}
