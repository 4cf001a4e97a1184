// The platform's own web pages: its home page (the client's connectivity
// probe, a HEAD request to the origin, counts the platform as reachable when
// it answers 200), the legal pages the client links to, and the visualizer
// page that the players open in a web view with the song's address.
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

namespace {

QByteArray page(const QByteArray &title, const QByteArray &body)
{
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           // No icon of its own: the browser asks for none.
           "<link rel=\"icon\" href=\"data:,\">"
           "<title>" + title + "</title>"
           "<style>body{background:#111;color:#eee;font-family:sans-serif;max-width:46em;margin:2em auto;"
           "padding:0 1em;line-height:1.5}h1{color:#ff0057}</style></head><body><h1>" + title + "</h1>"
           + body + "</body></html>";
}

ScriptedReply html(const QByteArray &title, const QByteArray &body)
{
    return ScriptedReply::text(page(title, body), 200, "text/html; charset=utf-8");
}

// Draws bars that follow the song given as ?songurl=, played by the page
// itself (the web audio analyser needs the same origin, which the demo's
// song addresses have). The players pass the song's "path" as it came, which
// on this platform is relative to its origin ("media/demo/...").
const QByteArray kVisualizerBody = R"(<p id="state">Press play to start the visualizer.</p>
<audio id="song" controls preload="metadata" crossorigin="anonymous"></audio>
<canvas id="bars" width="720" height="240" style="width:100%;background:#000"></canvas>
<script>
const params = new URLSearchParams(location.search);
const song = document.getElementById('song');
const state = document.getElementById('state');
let url = null;
try { url = params.get('songurl') ? new URL(params.get('songurl'), location.origin + '/') : null; } catch (e) {}
if (url && /^https?:$/.test(url.protocol)) { song.src = url.href; } else { state.textContent = 'No song was given.'; }
let analyser = null;
song.addEventListener('play', () => {
  state.textContent = 'Playing';
  if (analyser) return;
  const ctx = new AudioContext();
  const source = ctx.createMediaElementSource(song);
  analyser = ctx.createAnalyser();
  analyser.fftSize = 128;
  source.connect(analyser);
  analyser.connect(ctx.destination);
  draw();
});
function draw() {
  const canvas = document.getElementById('bars');
  const g = canvas.getContext('2d');
  const data = new Uint8Array(analyser.frequencyBinCount);
  analyser.getByteFrequencyData(data);
  g.clearRect(0, 0, canvas.width, canvas.height);
  const w = canvas.width / data.length;
  data.forEach((v, i) => {
    const h = v / 255 * canvas.height;
    g.fillStyle = '#ff0057';
    g.fillRect(i * w, canvas.height - h, w - 2, h);
  });
  requestAnimationFrame(draw);
}
</script>)";

void registerSiteRoutes(FakePlatform &platform, DemoData &)
{
    platform.on("GET", "/", ScriptedReply::text("<!doctype html><title>Ondrix demo</title>", 200, "text/html; charset=utf-8"));

    struct Page {
        const char *path;
        const char *title;
        const char *body;
    };
    static const Page pages[] = {
        {"/terms", "Terms of Use",
         "<p>These are the demo platform's terms of use. Songs, collectibles and PLIM here are "
         "sample data: nothing is bought, sold or paid.</p>"},
        {"/privacy-policy", "Privacy Policy",
         "<p>The demo platform keeps its data in memory on this computer and forgets it when it stops.</p>"},
        {"/artist-agreement", "Artist Agreement",
         "<p>Artists who upload to the demo platform keep every right to their music.</p>"},
        {"/risk-summary", "Crypto Risk Summary",
         "<p>Token values change. On the demo platform no token has any value.</p>"},
        {"/report-content", "Report Illegal Content",
         "<p>On the demo platform reports are not sent anywhere.</p>"},
    };
    for (const Page &p : pages)
        platform.on("GET", QString::fromLatin1(p.path), html(p.title, p.body));

    platform.on("GET", "/player/mobile-app-viz", html("Visualizer", kVisualizerBody));
}

const DemoRouteArea siteArea("site", registerSiteRoutes);

} // namespace
