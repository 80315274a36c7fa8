// The store reports feature use without depending on the analytics client:
// the analytics module registers its reporter at start-up.
type FeatureReporter = (featureName: string) => void;

let reporter: FeatureReporter | null = null;

export function setFeatureUsedReporter(next: FeatureReporter | null): void {
  reporter = next;
}

export function reportFeatureUsed(featureName: string): void {
  try {
    reporter?.(featureName);
  } catch (error) {
    console.error('[store] Feature report failed', error);
  }
}
