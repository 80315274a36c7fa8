// Just enough of a CSS animation for the coarse animation clock: a name,
// pause(), play() and a current time. The test document has no Web
// Animations of its own.
export class FakeCSSAnimation {
  currentTime: number | null = null;
  paused = false;
  constructor(readonly animationName: string) {}
  pause() {
    this.paused = true;
  }
  play() {
    this.paused = false;
  }
}
