package brovia;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// Stands in for the host's main activity: the static methods the game asks for, plus a few that
// let the test check conversions, failures and reference handling.
public class AppActivity {
    public static final List<String> openedUrls = Collections.synchronizedList(new ArrayList<>());
    public static final List<String> savedPhotos = Collections.synchronizedList(new ArrayList<>());
    public static volatile int dashboardCalls;
    private static final List<WeakReference<Object>> tracked = Collections.synchronizedList(new ArrayList<>());

    public static float profileDeviceJNI() { return 1.0f; }
    public static String getPlatformType() { return "amazon"; }
    public static String getLocaleJNI() { return "pt_BR"; }

    // "\u00AB key \u00BB \u2713 \uD83D\uDE00": answers new objects and tracks both the argument and
    // the answer, so the test can see whether the caller let go of them.
    public static String getLocalizedTextJNI(String key) {
        tracked.add(new WeakReference<>(key));
        String answer = new String("\u00AB" + key + "\u00BB \u2713 \uD83D\uDE00");
        tracked.add(new WeakReference<>(answer));
        return answer;
    }

    public static boolean isInternetAvailableJNI() { return true; }
    public static void navigateToDashboardJNI() { dashboardCalls++; }
    public static void navigateToURLJNI(String url) { openedUrls.add(url); }
    public static void savePhotoToGalleryJNI(String path) { savedPhotos.add(path); }

    public static String echoJNI(String text) { return text; }
    public static int lengthJNI(String text) { return text.length(); }
    public static int codePointJNI(String text, int index) { return text.codePointAt(index); }
    public static String nullAnswerJNI() { return null; }
    public static float throwingJNI() { throw new IllegalStateException("host failure"); }
    public static double mixJNI(boolean z, int i, float f, double d, String s) {
        return (z ? 1000 : 0) + i + f + d + s.length();
    }
    public static String threadNameJNI() { return Thread.currentThread().getName(); }

    // An instance method: a static lookup must not find it.
    public float instanceOnlyJNI() { return 2.0f; }

    public static void clearTracked() { tracked.clear(); }

    // How many tracked objects are still reachable after collecting garbage.
    public static int liveTracked() {
        int live = 0;
        for (int attempt = 0; attempt < 5; attempt++) {
            System.gc();
            live = 0;
            synchronized (tracked) {
                for (WeakReference<Object> ref : tracked) {
                    if (ref.get() != null) live++;
                }
            }
            if (live == 0) break;
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        return live;
    }

    public static String lastOpenedUrl() { return openedUrls.isEmpty() ? null : openedUrls.get(openedUrls.size() - 1); }
    public static String lastSavedPhoto() { return savedPhotos.isEmpty() ? null : savedPhotos.get(savedPhotos.size() - 1); }
    public static int dashboardCount() { return dashboardCalls; }
}
